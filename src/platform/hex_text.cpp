/*
 * Reads the leading hexadecimal digits of a text into a 32-bit number.
 */
#include "hex_text.h"

namespace morva {

uint32_t parseHex(std::string_view text)
{
    uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Capping after each digit keeps the 64-bit value from overflowing, however many digits
        // follow.
        if (value > UINT32_MAX)
            value = UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

} // namespace morva
