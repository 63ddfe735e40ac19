#pragma once
// A key outline: a rectangle on the keyboard picture, stored in grid units,
// worked on in pixels, tied to one key by its key index.
#include "document/rect.h"

#include <string>

namespace morva {

class CRectTr {
public:
    enum Style { DottedLine = 2 };

    CRectTr();
    CRectTr(const Rect &pixels, int style);
    CRectTr(const CRectTr &) = delete;
    CRectTr &operator=(const CRectTr &) = delete;
    virtual ~CRectTr();

    void pixelsFromGrid(int gx, int gy);
    void gridFromPixels(int gx, int gy);

    static int liveCount();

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
