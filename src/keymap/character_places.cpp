/*
 * Searches a keyboard for the places that type a character. Key bindings and compose results go
 * through the same column-by-column test, since a result is parsed as a binding as well. Dead keys
 * are first reduced to one sequence for each pair of keysyms, then compared by what they make.
 */
#include "character_places.h"

#include "app/keysym_table.h"
#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "keymap/keysym_entry.h"
#include "keymap/keysym_names.h"

#include <algorithm>
#include <map>
#include <utility>

namespace morva {

uint32_t columnKeysym(const KeysymTable &table, const CXsym &binding, int column)
{
    const auto c = static_cast<size_t>(column - 1);
    const std::string &name = binding.m_keysymName[c];
    if (const CSymbDefinition *d = table.find(name))
        return d->m_value;
    // A value of 0 counts as no keysym, so the search goes on to the name.
    if (const uint32_t value = keysymValue(binding.m_valueText[c]))
        return value;
    const auto known = keysymOfName(table, name);
    return known ? known->value : 0;
}

std::vector<CharacterPlace> findCharacter(const CMorvaDoc &doc, const KeysymTable &table, char32_t character,
                                          const std::vector<DeadKeyResults> *deadKeys)
{
    std::vector<CharacterPlace> places;
    // Zero stands for no character; searching for it would match the keysyms that type none.
    if (character == 0)
        return places;
    auto types = [&](const CXsym &binding, int column) {
        const uint32_t keysym = columnKeysym(table, binding, column);
        return keysym != 0 && keysymCharacter(keysym) == character;
    };
    for (const auto &key : doc.keys()) {
        for (int column = 1; column <= kColumnCount; ++column) {
            // A key that types the character in two columns gives two places, the lower column
            // first.
            if (types(key.m_binding, column))
                places.push_back({false, key.m_scanCode, 0, column});
        }
    }
    for (size_t i = 0; i < doc.composeSequences().size(); ++i) {
        CXsym result;
        try {
            result = CXsym(doc.composeSequences()[i].valueText);
        } catch (const BindingTextError &) {
            // A result that cannot be parsed is passed over, and the search goes on with the next
            // sequence.
            continue;
        }
        for (int column = 1; column <= kColumnCount; ++column) {
            if (types(result, column))
                places.push_back({true, 0, i, column});
        }
    }
    if (!deadKeys)
        return places;
    for (const DeadKeySequence &sequence : deadKeySequences(*deadKeys)) {
        if (sequence.own || keysymCharacter(sequence.result) != character)
            continue;
        CharacterPlace place;
        place.dead = true;
        place.deadKeysym = sequence.deadKeysym;
        place.deadKey = sequence.deadKey;
        place.following = sequence.following;
        places.push_back(place);
    }
    return places;
}

std::vector<DeadKeySequence> deadKeySequences(const std::vector<DeadKeyResults> &deadKeys)
{
    std::vector<DeadKeySequence> sequences;
    // The map holds indexes into the result, so a simpler way to type a pair can replace the
    // earlier one without changing the order.
    std::map<std::pair<uint32_t, uint32_t>, size_t> at; // by dead keysym and keysym typed after it
    // The dead key's column weighs first: columns 1 and 3 beat columns 2 and 1.
    auto simpler = [](const DeadKeySequence &a, const DeadKeySequence &b) {
        return std::pair(a.deadKey.column, a.following.column) < std::pair(b.deadKey.column, b.following.column);
    };
    for (const DeadKeyResults &place : deadKeys) {
        for (const DeadKeyResult &result : place.results) {
            // The results count columns from 0, KeyColumn from 1.
            const DeadKeySequence sequence{place.deadKeysym, {place.scanCode, place.column + 1},
                                           {result.scanCode, result.column + 1}, result.keysym, result.result,
                                           result.ownSequence};
            const auto key = std::pair(place.deadKeysym, result.keysym);
            if (auto found = at.find(key); found == at.end()) {
                at.emplace(key, sequences.size());
                sequences.push_back(sequence);
            } else if (simpler(sequence, sequences[found->second])) {
                sequences[found->second] = sequence;
            }
        }
    }
    return sequences;
}

std::string columnChord(int column, const std::string &keyName)
{
    static const char *const kPrefixes[] = {"", "Shift+", "AltGr+", "Shift+AltGr+"};
    // The mask keeps the index within the four prefixes whatever the column: 3 gives index 2,
    // "AltGr+", and 5 wraps round to no prefix.
    return kPrefixes[(column - 1) & 3] + keyName;
}

} // namespace morva
