/*
 * Formats scan codes in hexadecimal: 0x11C becomes "11C" in key texts and "0x11c" for the user.
 */
#include "scan_code.h"

#include <cstdio>

namespace morva {

std::string scanCodeText(int scanCode)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(scanCode));
    return buffer;
}


} // namespace morva

namespace morva {

std::string scanCodeShown(int scanCode)
{
    char text[16];
    // Zero comes out as plain "0", because "#" adds no prefix to it.
    std::snprintf(text, sizeof text, "%#x", static_cast<unsigned>(scanCode));
    return text;
}

} // namespace morva
