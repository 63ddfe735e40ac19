#pragma once
// The frame's pane sizes, as plain arithmetic (the keyboard's room is the
// view's: fitRectangle in morva_view.h).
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

} // namespace morva
