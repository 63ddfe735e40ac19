#pragma once
// Hexadecimal text, as key texts ("S1E.30") and keysym values ("0x1000e9")
// spell numbers: the one reader of it.
#include <cstdint>
#include <string_view>

namespace morva {

// The value of the hexadecimal digits (either case) at the start of text;
// reading stops at the first other character, so "" and "x1" give 0. A value
// past 0xFFFFFFFF gives 0xFFFFFFFF, as the C library's conversion does: it
// never wraps round to a small number (a key text "N10000001E" must not name
// the key 0x1E).
uint32_t parseHex(std::string_view text);

} // namespace morva
