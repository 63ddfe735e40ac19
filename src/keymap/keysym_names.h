#pragma once
// Keysym names as X spells them and the characters keysyms type, from
// libxkbcommon (library morva_xkb, outside the QtCore-only core).
#include <cstdint>
#include <string>

namespace morva {

// "a" for 0x61, "EuroSign" for 0x20ac; empty for a value with no name.
std::string xkbKeysymName(uint32_t keysym);

// The character the keysym types; 0 for none.
char32_t keysymCharacter(uint32_t keysym);

} // namespace morva
