#pragma once
// The legends a key cap shows for its binding, as printed keycaps do: the
// character each keysym column produces (from libxkbcommon), or a short
// name where it produces none; nothing for an empty column or for one that
// repeats another (2 repeating 1, 3 repeating 1, 4 repeating 2). The
// picture draws them, and the physical layout export writes them.
#include "binding/xsym.h"

#include <QString>

#include <array>

namespace morva {

// Columns 1 to 4: plain, Shift, Mode_switch, Mode_switch with Shift.
using KeyLegends = std::array<QString, 4>;

KeyLegends keyLegends(const CXsym &binding);

// The legend of one column: its character, a dead key's accent on a dotted
// circle, or a short name; empty for an empty column.
QString columnLegend(const std::string &valueText, const std::string &name);

} // namespace morva
