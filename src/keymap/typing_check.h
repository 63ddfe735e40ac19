#pragma once
// Whether a user could still type with a keymap: the one check that the
// editor's Apply to Session and morva-kbf apply-x make before setting it.
// It judges what physical keys reach, not what the rows hold: a letter
// counts on the plain level of a key that stands for no modifier, on its
// Shift level when some physical key gives Shift, and on its Mode_switch
// levels when some physical key gives Mode_switch.
#include "platform/x_keyboard.h"

namespace morva {

// Whether some key types a letter, and some gives Return (or keypad Enter).
struct TypingKeys {
    bool letter = false;
    bool enter = false;
};
TypingKeys typingKeysOf(const XKeyboardState &state);

} // namespace morva
