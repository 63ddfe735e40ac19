/*
 * Divides a height between two panes and evens out a rectangle's margins.
 */
#include "frame_layout.h"

#include <algorithm>

namespace morva {

PaneHeights paneHeights(int availableHeight, int dialogBaseUnit, bool designMode, int scrollBarHeight)
{
    int lower = dialogBaseUnit * (designMode ? 42 : 52) / 8;
    // With unit 16 in mapping mode lower is 104, so a height under 208 cuts it to 4.
    if (availableHeight < 2 * lower)
        lower = 4;
    return {std::max(0, availableHeight - lower - scrollBarHeight), std::max(0, lower)};
}

Rect fitRectangle(const Rect &bounds)
{
    if (bounds == Rect{})
        return bounds;
    int d = std::min(bounds.left, bounds.top);
    return {bounds.left - d, bounds.top - d, bounds.right + d, bounds.bottom + d};
}

} // namespace morva
