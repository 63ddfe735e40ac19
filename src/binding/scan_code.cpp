#include "scan_code.h"

#include <cctype>
#include <cstdio>

namespace morva {

std::string scanCodeText(int scanCode)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(scanCode));
    return buffer;
}

int parseHex(const std::string &text)
{
    unsigned value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            break;
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return static_cast<int>(value);
}

} // namespace morva

namespace morva {

std::string scanCodeShown(int scanCode)
{
    char text[16];
    std::snprintf(text, sizeof text, "%#x", static_cast<unsigned>(scanCode));
    return text;
}

} // namespace morva
