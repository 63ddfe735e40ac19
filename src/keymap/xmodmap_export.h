#pragma once
// The keyboard as xmodmap expressions: "keycode N = col1 col2 col3 col4"
// for every key, the modifier map, and the keys that must not repeat as
// the xset lines that say so (xmodmap has no statement for repeat).
#include "keymap/x_keymap.h"

#include <string>

namespace morva {

std::string xmodmapExpressions(const XKeymap &map, const std::string &source);

} // namespace morva
