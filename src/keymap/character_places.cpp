#include "character_places.h"

#include "app/keysym_table.h"
#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "keymap/keysym_entry.h"
#include "keymap/keysym_names.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace morva {

uint32_t columnKeysym(const KeysymTable &table, const CXsym &binding, int column)
{
    const auto c = static_cast<size_t>(column - 1);
    const std::string &name = binding.m_keysymName[c];
    if (const CSymbDefinition *d = table.find(name))
        return d->m_value;
    if (const uint32_t value = keysymValue(binding.m_valueText[c]))
        return value;
    const auto known = keysymOfName(table, name);
    return known ? known->value : 0;
}

namespace {
// The place a key types the keysym most simply: its lowest column, the
// first such key.
KeyColumn simplest(const std::vector<KeyColumn> &places)
{
    return *std::min_element(places.begin(), places.end(),
                             [](const KeyColumn &a, const KeyColumn &b) { return a.column < b.column; });
}

char32_t characterOf(const DeadKeyResult &result)
{
    if (const char32_t c = keysymCharacter(result.keysym))
        return c;
    const QString text = QString::fromStdString(result.text);
    const QList<uint> ucs4 = text.toUcs4();
    return ucs4.size() == 1 ? ucs4.front() : 0;
}
} // namespace

std::vector<CharacterPlace> findCharacter(const CMorvaDoc &doc, const KeysymTable &table, char32_t character,
                                          const std::vector<DeadKeyEntry> *deadKeys)
{
    std::vector<CharacterPlace> places;
    if (character == 0)
        return places;
    auto types = [&](const CXsym &binding, int column) {
        const uint32_t keysym = columnKeysym(table, binding, column);
        return keysym != 0 && keysymCharacter(keysym) == character;
    };
    for (const auto &key : doc.keys()) {
        for (int column = 1; column <= kColumnCount; ++column) {
            if (types(key.m_binding, column))
                places.push_back({false, key.m_scanCode, 0, column});
        }
    }
    for (size_t i = 0; i < doc.composeSequences().size(); ++i) {
        CXsym result;
        try {
            result = CXsym(doc.composeSequences()[i].valueText);
        } catch (const BindingTextError &) {
            continue;
        }
        for (int column = 1; column <= kColumnCount; ++column) {
            if (types(result, column))
                places.push_back({true, 0, i, column});
        }
    }
    if (!deadKeys)
        return places;
    for (const DeadKeyEntry &entry : *deadKeys) {
        for (const DeadKeyResult &result : entry.results) {
            if (result.own || result.places.empty() || entry.places.empty() || characterOf(result) != character)
                continue;
            CharacterPlace place;
            place.dead = true;
            place.deadKeysym = entry.deadKeysym;
            place.deadKey = simplest(entry.places);
            place.following = simplest(result.places);
            places.push_back(place);
        }
    }
    return places;
}

std::string columnChord(int column, const std::string &keyName)
{
    static const char *const kPrefixes[] = {"", "Shift+", "AltGr+", "Shift+AltGr+"};
    return kPrefixes[(column - 1) & 3] + keyName;
}

} // namespace morva
