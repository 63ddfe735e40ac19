#pragma once
// The keyboard as the symbols file of a layout in the user's XKB folder,
// written as xkeyboard-config writes its layouts: the keys to which the
// keyboard gives symbols of its own, each with the key type libxkbcommon
// would choose (named only where its automatic choice would not give the
// keyboard's levels), while the keys the evdev rules already give every
// layout (xkeyboard-config's "pc" and "inet(evdev)": modifiers, function
// keys, the keypad, the editing keys) are left to them unless the keyboard
// changes them. Used as a desktop's second or third layout, the layout then
// keeps the desktop's options and group switches, and Ctrl+Alt+F1 still
// reaches a text console.
#include "keymap/x_keymap.h"

#include <string>
#include <vector>

namespace morva {

// The first line of every symbols file Morva writes begins so: uninstalling
// and reinstalling touch no symbols file without it.
inline constexpr const char *kXkbSymbolsMark = "// Morva layout ";

struct XkbSymbols {
    std::string text;
    std::vector<std::string> leftOut; // keys without a name in the evdev keycodes
    // The keyboard has no Mode_switch key but group keys (ISO_Next_Group
    // and the like) that reach its columns 3 and 4, as a keyboard made from
    // two desktop layouts has: they are its second group, written as the
    // layout's Group2, which the group keys reach when the layout is the
    // desktop's only one.
    bool secondGroup = false;
};

// Columns 1 to 4 are levels 1 to 4 and the Mode_switch keysym becomes AltGr
// (ISO_Level3_Shift), which reaches levels 3 and 4 within the layout's one
// group; a keyboard with a second group (above) has two groups instead.
XkbSymbols xkbSymbols(const XKeymap &map, const std::string &name, const std::string &source);

} // namespace morva
