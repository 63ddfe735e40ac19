#pragma once
// The layout file (kbt): grid step, outlines in grid units, and the scan code
// of the key in each outline. No header; little-endian throughout.
#include "document/key.h"
#include "document/rect_tr.h"

#include <memory>
#include <string>
#include <vector>

namespace morva {

using OutlineList = std::vector<std::unique_ptr<CRectTr>>;
using KeyList = std::vector<std::unique_ptr<CKeyW>>;

struct LayoutContents {
    int gx = 10, gy = 10;
    OutlineList outlines;
    KeyList keys;
    Rect bounds;
};

// Reads into the contents (appending); false on a file that ends before its
// layout is complete (the contents then hold what was read). A screen whose
// full-screen client width is 640, 800 or 1024 replaces the grid step by its own.
[[nodiscard]] bool readLayout(const std::string &bytes, LayoutContents &into, int fullScreenClientWidth);
// The grid rectangles are recomputed from the pixel rectangles first.
std::string writeLayout(int gx, int gy, const OutlineList &outlines, const KeyList &keys);

} // namespace morva
