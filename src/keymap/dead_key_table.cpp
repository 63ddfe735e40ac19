/*
 * Tries every dead keysym of the keyboard with every keysym the keyboard types and records the
 * pairs that compose. deadKeyTable first gathers the typed keysyms with their places, then
 * compiles up to two compose tables, one from the keyboard's own sequences and one from the
 * locale. composes runs each pair through a fresh state, on the own table first and on the
 * locale's only if that gives nothing. Columns count from 1 here.
 */
#include "dead_key_table.h"

#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "keymap/character_places.h"
#include "keymap/compose_export.h"
#include "keymap/keysym_names.h"
#include "keymap/x_keymap.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <map>
#include <memory>

namespace morva {

namespace {
using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using Table = std::unique_ptr<xkb_compose_table, decltype(&xkb_compose_table_unref)>;
using State = std::unique_ptr<xkb_compose_state, decltype(&xkb_compose_state_unref)>;

bool isDeadKeysym(uint32_t keysym)
{
    for (const DeadKey &dead : deadKeys())
        if (dead.keysym == keysym)
            return true;
    return false;
}

// What a compose state makes of two keysyms: true with the result when the
// two are a whole sequence.
bool composes(xkb_compose_table *table, uint32_t first, uint32_t second, DeadKeyResult &result)
{
    // A null table is one that was not wanted or could not be compiled; it composes nothing, so
    // the caller needs no check of its own.
    if (!table)
        return false;
    State state(xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS), &xkb_compose_state_unref);
    if (!state)
        return false;
    xkb_compose_state_feed(state.get(), first);
    xkb_compose_state_feed(state.get(), second);
    // Only a sequence ending exactly at the second keysym counts. dead_acute then a normally gives
    // á, while a pair that merely begins a three-key sequence is still composing and is refused.
    if (xkb_compose_state_get_status(state.get()) != XKB_COMPOSE_COMPOSED)
        return false;
    char text[64] = {};
    xkb_compose_state_get_utf8(state.get(), text, sizeof text);
    result.text = text;
    result.keysym = xkb_compose_state_get_one_sym(state.get());
    // A compose file in a locale's own encoding gives no UTF-8: the keysym
    // says what it makes.
    if (result.text.empty() && result.keysym != 0) {
        const char32_t character = keysymCharacter(result.keysym);
        if (character != 0)
            result.text = QString::fromUcs4(&character, 1).toStdString();
    }
    return !result.text.empty() || result.keysym != 0;
}
} // namespace

std::vector<DeadKeyEntry> deadKeyTable(const CMorvaDoc &doc, const KeysymTable &table, const std::string &locale)
{
    // Every keysym the keyboard types, with the keys and columns that type
    // it, in key order.
    std::vector<uint32_t> typed;
    // The map is sorted by keysym value, so typed beside it keeps the order in which the keys
    // first type each keysym.
    std::map<uint32_t, std::vector<KeyColumn>> placesOf;
    for (const CKeyW &key : doc.keys()) {
        for (int column = 1; column <= kColumnCount; ++column) {
            const uint32_t keysym = columnKeysym(table, key.m_binding, column);
            if (keysym == 0 || isModifierKeysym(keysym))
                continue;
            std::vector<KeyColumn> &places = placesOf[keysym];
            if (places.empty())
                typed.push_back(keysym);
            // Two key records with the same scan code could otherwise list one place twice.
            if (std::find(places.begin(), places.end(), KeyColumn{key.m_scanCode, column}) == places.end())
                places.push_back({key.m_scanCode, column});
        }
    }
    std::vector<DeadKeyEntry> entries;
    for (uint32_t keysym : typed) {
        if (isDeadKeysym(keysym))
            entries.push_back({keysym, placesOf[keysym], {}});
    }
    // Without a dead key there is nothing to look up, so no compose table is compiled.
    if (entries.empty())
        return entries;

    Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (!context)
        return entries;
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    // The keyboard's own sequences decide first, as they do in Try the
    // Keyboard: the keyboard file is what is being described.
    const std::string own = xcomposeSequences(doc).lines;
    // The own lines were asked for without a locale, so sequences that a locale's longer ones
    // would shadow are still among them. With no lines the table stays null.
    Table ownTable(own.empty() ? nullptr
                               : xkb_compose_table_new_from_buffer(context.get(), own.data(), own.size(),
                                                                   locale.empty() ? "C" : locale.c_str(),
                                                                   XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS),
                   &xkb_compose_table_unref);
    Table localeTable(locale.empty() ? nullptr
                                     : xkb_compose_table_new_from_locale(context.get(), locale.c_str(),
                                                                         XKB_COMPOSE_COMPILE_NO_FLAGS),
                      &xkb_compose_table_unref);
    // typed holds the dead keysyms too, so a dead key followed by itself or by another dead key is
    // also tried.
    for (DeadKeyEntry &entry : entries) {
        for (uint32_t following : typed) {
            DeadKeyResult result;
            result.following = following;
            result.places = placesOf[following];
            // When composes fails, text is still empty and keysym still 0, so the same result can
            // go on to the locale's table. own stays false for what is found there.
            if (composes(ownTable.get(), entry.deadKeysym, following, result))
                result.own = true;
            else if (!composes(localeTable.get(), entry.deadKeysym, following, result))
                continue;
            entry.results.push_back(std::move(result));
        }
    }
    return entries;
}

} // namespace morva
