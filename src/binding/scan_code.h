#pragma once
// Scan codes as text: a key's 9-bit identity (bit 8 = extended key) written
// "%X", upper-case hexadecimal with no prefix or leading zeros.
#include "platform/hex_text.h"

#include <string>

namespace morva {

std::string scanCodeText(int scanCode);
// As the user sees it in titles, the read-out and design mode: "0x1e".
std::string scanCodeShown(int scanCode);

} // namespace morva
