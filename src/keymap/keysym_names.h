#pragma once
// Keysym names as X spells them and the characters keysyms type, from
// libxkbcommon (library morva_xkb, outside the QtCore-only core).
#include <cstdint>
#include <optional>
#include <string>

namespace morva {

// "a" for 0x61, "EuroSign" for 0x20ac; empty for a value with no name.
std::string xkbKeysymName(uint32_t keysym);

// The character the keysym types; 0 for none.
char32_t keysymCharacter(uint32_t keysym);

// The keysym of a name, spelled exactly; none for a name that is no keysym.
std::optional<uint32_t> xkbKeysymFromName(const std::string &name);

// The keysym that types the character (a Unicode keysym where X has no
// older one); 0 for none.
uint32_t xkbKeysymOfCharacter(char32_t character);

} // namespace morva
