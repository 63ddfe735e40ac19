#pragma once
// The keyboard as a complete XKB keymap, for xkbcomp on X and as a custom
// layout on Wayland compositors. Columns 1 and 2 are levels 1 and 2 of
// group 1, columns 3 and 4 levels 1 and 2 of group 2: group 2 is what the
// Mode_switch keysym selects while held, as in the X core protocol, so the
// keymap means what the four columns mean to an X server. Keycodes are the
// evdev ones, named <K009> and so on; types and compat are the standard
// "complete" sets of xkeyboard-config.
#include "keymap/x_keymap.h"

#include <string>

namespace morva {

std::string xkbKeymap(const XKeymap &map, const std::string &source);

// The name of a keycode in the keymap: 38 gives "<K038>".
std::string xkbKeyName(uint32_t keycode);

} // namespace morva
