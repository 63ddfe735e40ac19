#pragma once
// Text from a file made safe to print on a terminal or into a line of an
// export: control characters (C0, DEL and, in UTF-8, C1) are written as
// \xNN, so a name holding ESC [2J or a line break prints as letters
// instead of clearing the screen, setting the title or starting a line.
#include <string>

namespace morva {

std::string printableText(const std::string &text);

} // namespace morva
