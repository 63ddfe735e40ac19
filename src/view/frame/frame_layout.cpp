/*
 * Sizes the lower pane from the font unit and leaves the keyboard the rest.
 */
#include "frame_layout.h"

#include <algorithm>

namespace morva {

PaneHeights paneHeights(int availableHeight, int dialogBaseUnit, bool designMode, int scrollBarHeight)
{
    int lower = dialogBaseUnit * (designMode ? 42 : 52) / 8;
    // With unit 16 in design mode, lower is 84, but 4 when under 168 is available.
    if (availableHeight < 2 * lower)
        lower = 4;
    return {std::max(0, availableHeight - lower - scrollBarHeight), std::max(0, lower)};
}

} // namespace morva
