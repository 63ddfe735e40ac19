#pragma once
// The frame's pane sizes and the fitting of the frame to the keyboard, as
// plain arithmetic.
#include "document/rect.h"

namespace morva {

struct PaneHeights {
    int keyboard; // row 0: the keyboard view
    int lower;    // row 1: the modifier view
};

// availableHeight is the client height less the toolbar and the status bar
// plus the constant of the caller (10 on resize, 20 after a mode switch);
// dialogBaseUnit the vertical dialog base unit.
PaneHeights paneHeights(int availableHeight, int dialogBaseUnit, bool designMode, int scrollBarHeight);

// The keyboard bounds grown so that the right and bottom margins equal the
// left or top one, whichever is smaller; an all-zero rectangle stays.
Rect fitRectangle(const Rect &bounds);

} // namespace morva
