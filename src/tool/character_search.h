#pragma once
// morva-kbf find: the keys, columns and compose sequences that type a
// character, one a line.
#include <iosfwd>
#include <string>

namespace morva {

class CMorvaDoc;
class KeysymTable;

// `character` is one character or "U+XXXX". Prints
//   key<TAB>scan code<TAB>key name<TAB>column<TAB>chord ("AltGr+Q")
//   compose<TAB>key text<TAB>column<TAB>the sequence as the editor lists it
// and answers 0; 1 when nothing types it, 2 when `character` is not one.
int printCharacterPlaces(const CMorvaDoc &doc, const KeysymTable &table, const std::string &character,
                         std::ostream &out, std::ostream &err);

} // namespace morva
