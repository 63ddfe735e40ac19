#pragma once
// A desktop layout of xkeyboard-config, compiled by libxkbcommon (rules
// evdev, model pc105) without any X server, and shown as the keyboard
// state an X server would report for it: the same core keysym rows, the
// modifier map and per-key repeat. import-x's binder then reads it, so a
// layout imported offline and one read from a session give the same
// keyboard.
#include "platform/x_keyboard.h"

#include <string>

struct xkb_keymap;

namespace morva {

struct XkbLayoutChoice {
    std::string layout;  // "de"; several, comma-separated, are groups
    std::string variant; // "" or "neo"
    std::string options; // "" or "compose:ralt,..."
};

// "de(neo)": the choice as xkeyboard-config names it (options aside).
std::string layoutChoiceName(const XkbLayoutChoice &choice);

// The state of the keymap, rows laid out as the X server lays out its core
// keysyms from an XKB keymap: group 1 levels 1 and 2, group 2 levels 1 and
// 2 (group 1 again when the key has one group), then the further levels.
XKeyboardState xKeyboardStateOf(xkb_keymap *keymap);

// Compiles the choice and gives its state. False, with libxkbcommon's
// reason in error, when the layout, variant or an option is not known.
bool compileDesktopLayout(const XkbLayoutChoice &choice, XKeyboardState &state, std::string &error);

} // namespace morva
