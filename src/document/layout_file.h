#pragma once
// The layout file (kbt): grid step, outlines in grid units, and the scan code
// of the key in each outline. No header; little-endian throughout.
#include "document/key.h"
#include "document/rect_tr.h"

#include <string>
#include <vector>

namespace morva {

struct LayoutContents {
    int gx = 10, gy = 10;
    std::vector<CRectTr> outlines;
    std::vector<CKeyW> keys;
    Rect bounds;
};

// Reads into the contents (appending); false on a file that ends before its
// layout is complete (the contents then hold what was read). A screen whose
// full-screen client width is 640, 800 or 1024 replaces the grid step by its own.
[[nodiscard]] bool readLayout(const std::string &bytes, LayoutContents &into, int fullScreenClientWidth);
// Each outline is written in grid units made anew from its pixels.
std::string writeLayout(int gx, int gy, const std::vector<CRectTr> &outlines, const std::vector<CKeyW> &keys);

} // namespace morva
