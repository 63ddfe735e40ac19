#pragma once
// Text forms of a keyboard and a layout, one item a line, in a stable order,
// fields separated by tabs.
#include <iosfwd>

namespace morva {

class CMorvaDoc;
struct LayoutContents;

void dumpKeyboard(const CMorvaDoc &doc, std::ostream &out);
void dumpLayout(const LayoutContents &layout, std::ostream &out);

} // namespace morva
