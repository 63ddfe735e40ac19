#pragma once
// What each dead key of a keyboard makes with the keys typed after it: the
// keyboard's own compose sequences on that dead key first, then the
// desktop's compose table for its dead keysym (keysyms by libxkbcommon).
#include <cstdint>
#include <string>
#include <vector>

namespace morva {

struct Keyboard;

struct DeadKeyResult {
    int scanCode = 0;    // the key typed after the dead key
    int column = 0;      // its column, 0 to 3
    uint32_t keysym = 0; // what that key types there
    uint32_t result = 0; // what the dead key makes of it
    bool ownSequence = false; // a compose sequence of the keyboard's, not the desktop's
};

struct DeadKeyResults {
    int scanCode = 0, column = 0; // where the dead key is
    uint32_t deadKeysym = 0;
    std::vector<DeadKeyResult> results; // in key-list order, then by column
};

// Every column of a key that types a dead keysym, in key-list order.
std::vector<DeadKeyResults> deadKeyResults(const Keyboard &keyboard, const std::string &locale);

// The letter of the compose modifier that, held with a key, reaches its
// column: 'N', 'S', and for column 2 (Mode_switch) the modifier the key
// typing Mode_switch stands for ('5'); 0 where no one modifier does.
char composeModifierOfColumn(const Keyboard &keyboard, int column);

} // namespace morva
