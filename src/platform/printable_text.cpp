/*
 * Copies the text byte by byte and swaps control bytes for their escape, leaving everything else
 * as it is, other UTF-8 sequences included.
 */
#include "printable_text.h"

#include <cstdio>

namespace morva {

namespace {
void appendEscaped(std::string &out, unsigned char byte)
{
    char hex[8];
    // The byte must stay unsigned to give exactly two digits: 0x1b becomes \x1b, four characters
    // and the terminator.
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}
} // namespace

std::string printableText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            appendEscaped(out, byte);
        } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080 to U+009F: terminals take some of them (CSI, OSC) as ESC [ and ESC ].
            appendEscaped(out, byte);
            // Steps over the second byte, so that C2 9B gives \xc2\x9b.
            appendEscaped(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace morva
