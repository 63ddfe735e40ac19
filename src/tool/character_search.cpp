/*
 * Turns the argument into one character, asks findCharacter for the places that type it, and
 * prints a tab-separated line for each. Results go to one stream and complaints to the other, so
 * the list can be piped on its own.
 */
#include "character_search.h"

#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "keymap/character_places.h"
#include "keymap/keysym_entry.h"

#include <ostream>

namespace morva {

int printCharacterPlaces(const CMorvaDoc &doc, const KeysymTable &table, const std::string &character,
                         std::ostream &out, std::ostream &err)
{
    const auto wanted = characterOfText(QString::fromLocal8Bit(character));
    if (!wanted) {
        err << "morva-kbf: " << character << " is not one character or a code such as U+00E9\n";
        return 2;
    }
    const std::vector<CharacterPlace> places = findCharacter(doc, table, *wanted);
    for (const CharacterPlace &place : places) {
        // A compose place is looked up by its index in the document's sequences, a key place by
        // its scan code.
        if (place.compose) {
            const auto &entry = doc.composeSequences()[place.composeIndex];
            out << "compose\t" << entry.keyText << '\t' << place.column << '\t' << entry.record.m_displayText << '\n';
            continue;
        }
        // Without a key for the scan code, the code's own text serves as name and in the chord.
        const CKeyW *key = doc.keyOfScanCode(place.scanCode);
        const std::string name = key ? key->m_keyName : scanCodeText(place.scanCode);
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
