/*
 * Compiles the edited keyboard with libxkbcommon and turns physical key presses into the text and
 * keysyms it would type. follow() has to succeed once before presses count: until then there is no
 * keyboard state, and press() and release() do nothing. Each press is read from that state, then
 * goes through two compose states, the keyboard's own and the locale's, which advance together
 * while the own one is asked first. A modifier that also starts sequences acts as the compose key
 * only when released with no other key event in between, so press() and release() share a note of
 * it.
 */
#include "keyboard_trial.h"

#include "app/keysym_table.h"
#include "document/morva_doc.h"
#include "keymap/compose_export.h"
#include "keymap/keysym_names.h"
#include "keymap/x_keymap.h"
#include "keymap/xkb_export.h"
#include "keymap/xkb_unref.h"
#include "platform/x_scan_codes.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <set>

namespace morva {

namespace {
using Context = std::unique_ptr<xkb_context, Unreffing<xkb_context, xkb_context_unref>>;
using Keymap = std::unique_ptr<xkb_keymap, Unreffing<xkb_keymap, xkb_keymap_unref>>;
using XkbStatePtr = std::unique_ptr<xkb_state, Unreffing<xkb_state, xkb_state_unref>>;
using ComposeTable = std::unique_ptr<xkb_compose_table, Unreffing<xkb_compose_table, xkb_compose_table_unref>>;
using ComposeState = std::unique_ptr<xkb_compose_state, Unreffing<xkb_compose_state, xkb_compose_state_unref>>;
} // namespace

// The texts and the locale name are the cache key of follow(); they are stored only after a
// successful compile, so they describe the keymap in use.
struct KeyboardTrial::State {
    Context context{xkb_context_new(XKB_CONTEXT_NO_FLAGS)};
    Keymap keymap;
    XkbStatePtr state;
    // The keyboard's own sequences come before the locale's (dead keys,
    // Multi_key): the keyboard file is what is being tried.
    ComposeTable ownTable, localeTable;
    ComposeState own, locale;
    std::string localeName;
    std::string keymapText, composeText; // what was compiled last
    // Keys that start a compose sequence while typing a modifier: pressed
    // and let go alone, they are the compose key (Multi_key).
    std::set<uint32_t> composeKeys;
    // 0 means none; press() and release() both return early on keycode 0, so it can never match a
    // real key.
    uint32_t lonePress = 0; // such a key, pressed with no other key since
};

KeyboardTrial::KeyboardTrial() : m(std::make_unique<State>())
{
    if (m->context)
        xkb_context_set_log_level(m->context.get(), XKB_LOG_LEVEL_CRITICAL);
}

KeyboardTrial::~KeyboardTrial() = default;

// Compares the freshly written texts with those compiled last, so it can be called often: an
// unchanged keyboard keeps its held keys and any sequence under way.
bool KeyboardTrial::follow(const CMorvaDoc &doc, const std::string &locale, std::string &error)
{
    if (!m->context) {
        error = "libxkbcommon has no context";
        return false;
    }
    const XKeymap map = xKeymapOf(doc);
    std::string keymapText = xkbKeymap(map, "trial");
    std::string composeText = xcomposeSequences(doc).lines;
    if (m->state && keymapText == m->keymapText && composeText == m->composeText && locale == m->localeName)
        return true;
    Keymap keymap(xkb_keymap_new_from_buffer(m->context.get(), keymapText.data(), keymapText.size(),
                                             XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    // The new keymap is still a local here, so a failure leaves the previous keyboard typing and
    // the stored texts as they were, and the next call with this keyboard compiles again.
    if (!keymap) {
        error = "the keyboard's XKB keymap does not compile";
        return false;
    }
    m->keymap = std::move(keymap);
    m->state.reset(xkb_state_new(m->keymap.get()));
    // A compose table libxkbcommon cannot make (a locale it does not know)
    // stays off; the keys still type.
    m->ownTable.reset(composeText.empty() ? nullptr
                                          : xkb_compose_table_new_from_buffer(m->context.get(), composeText.data(),
                                                                              composeText.size(), locale.c_str(),
                                                                              XKB_COMPOSE_FORMAT_TEXT_V1,
                                                                              XKB_COMPOSE_COMPILE_NO_FLAGS));
    m->own.reset(m->ownTable ? xkb_compose_state_new(m->ownTable.get(), XKB_COMPOSE_STATE_NO_FLAGS) : nullptr);
    // The locale's table does not depend on the keyboard, so an edit reuses it; only a new locale,
    // or a table that could not be made before, loads it. Its state is made anew either way.
    if (!m->localeTable || locale != m->localeName) {
        m->localeTable.reset(
            xkb_compose_table_new_from_locale(m->context.get(), locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS));
        m->localeName = locale;
    }
    m->locale.reset(m->localeTable ? xkb_compose_state_new(m->localeTable.get(), XKB_COMPOSE_STATE_NO_FLAGS) : nullptr);
    m->composeKeys.clear();
    // Collects the keys release() may turn into Multi_key: the first key of a sequence, when its
    // plain column holds a modifier. Sequences whose first key is not on the keyboard are skipped.
    for (const ComposeList::Entry &entry : doc.composeSequences()) {
        const CKeyW *first = doc.keyOfScanCode(entry.record.m_firstScanCode);
        if (!first)
            continue;
        const uint32_t plain = keysymValue(first->m_binding.m_valueText[0]);
        if (plain != kMultiKey && isModifierKeysym(plain))
            m->composeKeys.insert(xKeycodeFromScanCode(entry.record.m_firstScanCode));
    }
    m->lonePress = 0;
    m->keymapText = std::move(keymapText);
    m->composeText = std::move(composeText);
    return true;
}

namespace {
// The key of the keyboard the desktop's keycode stands for, by our table:
// 0 for a key the table or the keyboard does not have.
uint32_t trialKeycode(uint32_t xKeycode)
{
    // Going to the scan code and back gives the keycode our own table uses for the key, which need
    // not be the one the desktop sent.
    const int scanCode = scanCodeFromXKeycode(xKeycode);
    return scanCode ? xKeycodeFromScanCode(scanCode) : 0;
}
} // namespace

// Returns an empty TrialKey when nothing is compiled or the key is unknown. Otherwise the result
// is the plain key, a waiting sequence, a composed character, or nothing for a broken sequence.
TrialKey KeyboardTrial::press(uint32_t xKeycode)
{
    TrialKey typed;
    const uint32_t keycode = trialKeycode(xKeycode);
    if (!m->state || !keycode)
        return typed;
    // Keysym and text are read before the state learns of the press, so a key is not affected by
    // the modifier it sets itself.
    typed.keysym = xkb_state_key_get_one_sym(m->state.get(), keycode);
    char text[64] = {};
    xkb_state_key_get_utf8(m->state.get(), keycode, text, sizeof text);
    xkb_state_update_key(m->state.get(), keycode, XKB_KEY_DOWN);
    // Any other key clears the note: Shift, then A, then Shift released is ordinary capital typing
    // and starts no sequence.
    m->lonePress = m->composeKeys.count(keycode) ? keycode : 0;
    typed.text = text;
    // Modifiers are not fed to the compose states, so Shift can be pressed in the middle of a
    // sequence without ending it.
    if (typed.keysym == 0 || isModifierKeysym(typed.keysym)) {
        typed.text.clear();
        typed.composing = composing();
        return typed;
    }
    // Each compose state follows the keys; the keyboard's own decides first.
    for (xkb_compose_state *compose : {m->own.get(), m->locale.get()}) {
        if (compose)
            xkb_compose_state_feed(compose, typed.keysym);
    }
    bool cancelled = false;
    // The order decides: while the own sequence is composing, the locale's result is not looked
    // at. If the own one is cancelled, the loop goes on and the locale's may still compose or give
    // a character.
    for (xkb_compose_state *compose : {m->own.get(), m->locale.get()}) {
        switch (compose ? xkb_compose_state_get_status(compose) : XKB_COMPOSE_NOTHING) {
        case XKB_COMPOSE_COMPOSING:
            typed.composing = true;
            typed.text.clear();
            return typed;
        case XKB_COMPOSE_COMPOSED: {
            char composed[64] = {};
            xkb_compose_state_get_utf8(compose, composed, sizeof composed);
            typed.text = composed;
            typed.keysym = xkb_compose_state_get_one_sym(compose);
            // Both are reset, so the other state does not carry a half-finished sequence into the
            // next key.
            resetCompose();
            return typed;
        }
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(compose);
            cancelled = true;
            break;
        case XKB_COMPOSE_NOTHING:
            break;
        }
    }
    if (cancelled) {
        // A sequence that did not go on: the key ends it and types nothing.
        typed.text.clear();
        typed.keysym = 0;
    }
    return typed;
}

void KeyboardTrial::resetCompose()
{
    for (xkb_compose_state *compose : {m->own.get(), m->locale.get()}) {
        if (compose)
            xkb_compose_state_reset(compose);
    }
}

void KeyboardTrial::release(uint32_t xKeycode)
{
    const uint32_t keycode = trialKeycode(xKeycode);
    if (!m->state || !keycode)
        return;
    xkb_state_update_key(m->state.get(), keycode, XKB_KEY_UP);
    // Feeding Multi_key here rather than on the press leaves the key free to work as a modifier
    // while it is held.
    if (keycode == m->lonePress) {
        for (xkb_compose_state *compose : {m->own.get(), m->locale.get()}) {
            if (compose)
                xkb_compose_state_feed(compose, kMultiKey);
        }
    }
    // Any release clears it: with A still down, pressing Shift, releasing A and then releasing
    // Shift starts no sequence.
    m->lonePress = 0;
}

void KeyboardTrial::releaseAll()
{
    // A new state also drops locked modifiers such as Caps Lock, which releasing keys one by one
    // would leave on.
    if (m->keymap)
        m->state.reset(xkb_state_new(m->keymap.get()));
    resetCompose();
    m->lonePress = 0;
}

std::vector<std::string> KeyboardTrial::activeModifiers() const
{
    std::vector<std::string> names;
    if (!m->state)
        return names;
    for (const char *name : kXModifierNames) {
        // The call gives -1 for a modifier name the keymap does not have, hence the test for more
        // than 0.
        if (xkb_state_mod_name_is_active(m->state.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0)
            names.push_back(name);
    }
    return names;
}

int KeyboardTrial::group() const
{
    // libxkbcommon counts layouts from 0, so its layout 0 is group 1; without a keyboard the
    // answer is 1 too.
    return m->state ? static_cast<int>(xkb_state_serialize_layout(m->state.get(), XKB_STATE_LAYOUT_EFFECTIVE)) + 1 : 1;
}

bool KeyboardTrial::composing() const
{
    for (xkb_compose_state *compose : {m->own.get(), m->locale.get()}) {
        if (compose && xkb_compose_state_get_status(compose) == XKB_COMPOSE_COMPOSING)
            return true;
    }
    return false;
}

} // namespace morva
