#pragma once
// Where a keyboard types a character: every key column whose keysym types
// it, and every compose sequence whose result does.
#include <cstdint>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;
class CXsym;
class KeysymTable;

struct CharacterPlace {
    bool compose = false;
    int scanCode = 0;        // the key (a key place)
    size_t composeIndex = 0; // the sequence (a compose place)
    int column = 1;          // 1 to 4
};

// The keysym a binding's column holds: the table's value for a name it
// has, else the value the file gives, else libxkbcommon's for the name.
uint32_t columnKeysym(const KeysymTable &table, const CXsym &binding, int column);

// Keys in the document's key order, then compose sequences in file order.
std::vector<CharacterPlace> findCharacter(const CMorvaDoc &doc, const KeysymTable &table, char32_t character);

// How a column is reached from its key, the names of the four-column model
// as users say them: "Q", "Shift+Q", "AltGr+Q", "Shift+AltGr+Q".
std::string columnChord(int column, const std::string &keyName);

} // namespace morva
