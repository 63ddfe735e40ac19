#pragma once
// Whether a user could still type with a keymap: the one check that the
// editor's Apply to Session and morva-kbf apply-x make before setting it.
// It judges what physical keys reach, not what the rows hold: a character
// counts on the plain level of a key that stands for no modifier, on its
// Shift level when some physical key gives Shift, and on its Mode_switch
// levels when some physical key gives Mode_switch. What the user needs to
// type their way back (setxkbmap us, a password, a shortcut): every letter
// a to z, every digit, Space and Return, and keys that give Shift and
// Control.
#include "platform/x_keyboard.h"

#include <functional>
#include <string>

namespace morva {

struct TypingKeys {
    std::string untypable; // of "abc...z0123456789", those no key types, in that order
    bool space = false;
    bool enter = false; // Return or keypad Enter
    bool shift = false; // a physical key gives the Shift modifier
    bool control = false;
    bool complete() const { return untypable.empty() && space && enter && shift && control; }
};
TypingKeys typingKeysOf(const XKeyboardState &state);

// What is missing, as a list for a message: "b, c, 7, Space, Enter, Shift,
// Ctrl", the keys named by keyWord ("Space", "Enter", "Shift", "Ctrl" in
// the interface's words).
std::string missingTypingText(const TypingKeys &keys, const std::function<std::string(const std::string &)> &keyWord);

} // namespace morva
