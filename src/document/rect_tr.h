#pragma once
// A key outline: a rectangle on the keyboard picture, stored in grid units,
// worked on in pixels, tied to one key by its key index.
#include "document/rect.h"

#include <string>

namespace morva {

class CRectTr {
public:
    enum Style { DottedLine = 2 };

    CRectTr() = default;
    CRectTr(const Rect &pixels, int style) : m_rect(pixels), m_nStyle(style) {}

    void pixelsFromGrid(int gx, int gy);
    void gridFromPixels(int gx, int gy);

    // Tracker state.
    Rect m_rect{0, 0, 20, 20};
    int m_nStyle = DottedLine;

    int m_keyIndex = 0;
    std::string m_caption;
    int m_assigned = 0;
    Rect m_grid;
};

Rect snapToGrid(const Rect &pixels, int gx, int gy);

} // namespace morva
