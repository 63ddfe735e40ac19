/*
 * Answers which keys type a given character, as tab-separated rows on one stream and complaints on
 * another. The argument is first turned into one character, then the dead keys' results for the
 * locale are worked out and handed to the search together with the keyboard. Each place found
 * becomes a dead, compose or key row, in the order the search gave them. The helpers above the
 * printing function turn scan codes into names and a dead-key place into a readable instruction.
 */
#include "character_search.h"

#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "keymap/character_places.h"
#include "keymap/dead_key_results.h"
#include "keymap/keysym_entry.h"
#include "keymap/keysym_names.h"

#include <ostream>

namespace morva {

namespace {
std::string keyNameOf(const CMorvaDoc &doc, int scanCode)
{
    // A scan code that no key of the keyboard carries is still named, by its code, so that a row's
    // name column is filled.
    const CKeyW *key = doc.keyOfScanCode(scanCode);
    return key ? key->m_keyName : scanCodeText(scanCode);
}

// "´ then A", "` (Shift+=) then Shift+E": the dead key by its accent, with
// the chord that types it where that is more than its key.
std::string deadKeyWay(const CMorvaDoc &doc, const CharacterPlace &place)
{
    std::string way = deadKeyAccent(place.deadKeysym).toStdString();
    if (place.deadKey.column != 1)
        way += " (" + columnChord(place.deadKey.column, keyNameOf(doc, place.deadKey.scanCode)) + ")";
    return way + " then " + columnChord(place.following.column, keyNameOf(doc, place.following.scanCode));
}
} // namespace

int printCharacterPlaces(const CMorvaDoc &doc, const KeysymTable &table, const std::string &character,
                         const std::string &locale, std::ostream &out, std::ostream &err)
{
    const auto wanted = characterOfText(QString::fromLocal8Bit(character));
    if (!wanted) {
        err << "morva-kbf: " << character << " is not one character or a code such as U+00E9\n";
        return 2;
    }
    // Worked out before the search, which takes the dead keys' results by pointer and does not
    // know the locale itself.
    const std::vector<DeadKeyResults> deadKeys = deadKeyResults(doc.keyboard(), locale);
    const std::vector<CharacterPlace> places = findCharacter(doc, table, *wanted, &deadKeys);
    for (const CharacterPlace &place : places) {
        if (place.dead) {
            out << "dead\t" << xkbKeysymName(place.deadKeysym) << '\t' << scanCodeText(place.deadKey.scanCode) << '\t'
                << keyNameOf(doc, place.deadKey.scanCode) << '\t' << place.deadKey.column << '\t'
                << scanCodeText(place.following.scanCode) << '\t' << keyNameOf(doc, place.following.scanCode) << '\t'
                << place.following.column << '\t' << deadKeyWay(doc, place) << '\n';
            continue;
        }
        // composeIndex points into the document's own list of sequences, so the document must stay
        // unchanged between the search and this loop.
        if (place.compose) {
            const auto &entry = doc.composeSequences()[place.composeIndex];
            out << "compose\t" << entry.keyText << '\t' << place.column << '\t' << entry.record.m_displayText << '\n';
            continue;
        }
        const std::string name = keyNameOf(doc, place.scanCode);
        out << "key\t" << scanCodeText(place.scanCode) << '\t' << name << '\t' << place.column << '\t'
            << columnChord(place.column, name) << '\n';
    }
    if (places.empty()) {
        err << "morva-kbf: nothing on this keyboard types " << character << '\n';
        return 1;
    }
    return 0;
}

} // namespace morva
