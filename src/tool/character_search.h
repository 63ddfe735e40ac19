#pragma once
// morva-kbf find: the keys, columns, compose sequences and dead keys that
// type a character, one a line.
#include <iosfwd>
#include <string>

namespace morva {

class CMorvaDoc;
class KeysymTable;

// `character` is one character or "U+XXXX". Prints
//   key<TAB>scan code<TAB>key name<TAB>column<TAB>chord ("AltGr+Q")
//   compose<TAB>key text<TAB>column<TAB>the sequence as the editor lists it
//   dead<TAB>dead keysym<TAB>its key's scan code<TAB>name<TAB>column
//       <TAB>the next key's scan code<TAB>name<TAB>column<TAB>how ("´ then A")
// and answers 0; 1 when nothing types it, 2 when `character` is not one.
// The dead keys make what the locale's compose table says ("en_US.UTF-8").
int printCharacterPlaces(const CMorvaDoc &doc, const KeysymTable &table, const std::string &character,
                         const std::string &locale, std::ostream &out, std::ostream &err);

} // namespace morva
