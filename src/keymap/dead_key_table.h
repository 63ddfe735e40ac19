#pragma once
// What each dead key of a keyboard makes with the keys that may follow it:
// every keysym the keyboard types, fed after the dead keysym to
// libxkbcommon's compose states, first over the keyboard's own compose
// sequences (as Export Compose File writes them), then over the desktop's
// compose table for the locale, as Try the Keyboard types them. The
// Dead Keys dialog lists it, Find Character and morva-kbf find look
// characters up in it, and a picture's cheat sheet prints it. Library
// morva_xkbimport.
#include <cstdint>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;
class KeysymTable;

// A key and the column (1 to 4) in which it types a keysym.
struct KeyColumn {
    int scanCode = 0;
    int column = 1;
    bool operator==(const KeyColumn &) const = default;
};

struct DeadKeyResult {
    uint32_t following = 0;        // the keysym typed after the dead key
    std::vector<KeyColumn> places; // where the keyboard types it, in key order
    uint32_t keysym = 0;           // what the two make; 0 where only text is given
    std::string text;              // the same as UTF-8
    bool own = false;              // from the keyboard's own compose sequences
};

struct DeadKeyEntry {
    uint32_t deadKeysym = 0;
    std::vector<KeyColumn> places; // the keys that type it, in key order
    // By the keyboard's key order of the keysym that follows.
    std::vector<DeadKeyResult> results;
};

// The dead keysyms in the order the keyboard's keys first type them. With a
// locale whose compose table libxkbcommon cannot read (or none), only the
// keyboard's own sequences make anything.
std::vector<DeadKeyEntry> deadKeyTable(const CMorvaDoc &doc, const KeysymTable &table, const std::string &locale);

} // namespace morva
