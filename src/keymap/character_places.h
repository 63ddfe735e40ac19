#pragma once
// Where a keyboard types a character: every key column whose keysym types
// it, every compose sequence whose result does, and every dead key with the
// key that follows it.
#include "keymap/dead_key_results.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;
class CXsym;
class KeysymTable;

// A key and the column (1 to 4) in which it types a keysym.
struct KeyColumn {
    int scanCode = 0;
    int column = 1;
    bool operator==(const KeyColumn &) const = default;
};

struct CharacterPlace {
    bool compose = false;
    int scanCode = 0;        // the key (a key place)
    size_t composeIndex = 0; // the sequence (a compose place)
    int column = 1;          // 1 to 4
    // A dead key, then another key (a dead-key place): where each is typed.
    bool dead = false;
    uint32_t deadKeysym = 0;
    KeyColumn deadKey, following;
};

// The keysym a binding's column holds: the table's value for a name it
// has, else the value the file gives, else libxkbcommon's for the name.
uint32_t columnKeysym(const KeysymTable &table, const CXsym &binding, int column);

// Keys in the document's key order, then compose sequences in file order,
// then, with what the keyboard's dead keys make (deadKeyResults), each dead
// key with the key that follows it, once for each dead keysym and keysym
// typed after it, by the keys that type them in the lowest columns. The
// keyboard's own sequences that begin with a dead key are among the
// compose sequences already.
std::vector<CharacterPlace> findCharacter(const CMorvaDoc &doc, const KeysymTable &table, char32_t character,
                                          const std::vector<DeadKeyResults> *deadKeys = nullptr);

// The dead key sequences of the keyboard once each, a dead keysym with the
// keysym typed after it, in the order deadKeyResults gives them: by the dead
// key and the next key in their lowest columns, with what they make.
struct DeadKeySequence {
    uint32_t deadKeysym = 0;
    KeyColumn deadKey, following;
    uint32_t typed = 0, result = 0;
    bool own = false;
};
std::vector<DeadKeySequence> deadKeySequences(const std::vector<DeadKeyResults> &deadKeys);

// How a column is reached from its key, the names of the four-column model
// as users say them: "Q", "Shift+Q", "AltGr+Q", "Shift+AltGr+Q".
std::string columnChord(int column, const std::string &keyName);

} // namespace morva
