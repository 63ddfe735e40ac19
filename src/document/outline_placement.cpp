/*
 * Works out where key outlines go on a grid using plain integer rectangles and no stored state.
 * Edges are rounded to grid steps, and candidate places are tried one step at a time against the
 * existing outlines and the bounding area. Both searches fall back to a spot below the lowest
 * outline, so they return a rectangle even when the area is full. A step of zero or less switches
 * off rounding on that axis, and the searches then move by one pixel.
 */
#include "document/outline_placement.h"

#include <algorithm>
#include <cstdint>

namespace morva {

namespace {

// Finds the multiple of step at or below value, then goes up when the remainder is at least half a
// step. With step 8, 11 gives 8 and 12 gives 16. The negative branch is needed because C++
// division truncates toward zero: -5 with step 4 gives down = -8, remainder 3, result -4.
int roundToStep(int value, int step)
{
    if (step <= 0)
        return value;
    const int64_t v = value;
    const int64_t down = (v >= 0 ? v / step : (v - step + 1) / step) * step;
    return static_cast<int>(v - down >= (step + 1) / 2 ? down + step : down);
}

int ceilToStep(int value, int step)
{
    if (step <= 0)
        return value;
    const int64_t v = value;
    const int64_t down = (v >= 0 ? v / step : (v - step + 1) / step) * step;
    return static_cast<int>(down == v ? down : down + step);
}

// Starts from top, so the result is never above it, and an empty list gives top itself.
int lowestBottom(const std::vector<Rect> &others, int top)
{
    int bottom = top;
    for (const Rect &r : others)
        bottom = std::max(bottom, r.bottom);
    return bottom;
}

Rect at(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

bool freeAt(const Rect &r, const std::vector<Rect> &others, const Rect &area)
{
    return insideArea(r, area) && !overlapsAny(r, others);
}

} // namespace

bool outlinesOverlap(const Rect &a, const Rect &b)
{
    // Edges are put in order first, so a rectangle dragged out backwards still compares correctly.
    const Rect p = a.normalized(), q = b.normalized();
    return p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
}

bool overlapsAny(const Rect &r, const std::vector<Rect> &others)
{
    for (const Rect &o : others) {
        if (outlinesOverlap(r, o))
            return true;
    }
    return false;
}

bool insideArea(const Rect &r, const Rect &area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

Rect snapResize(const Rect &pixels, int gx, int gy)
{
    const Rect r = pixels.normalized();
    return {roundToStep(r.left, gx), roundToStep(r.top, gy), roundToStep(r.right, gx), roundToStep(r.bottom, gy)};
}

Rect freePlaceBeside(int w, int h, const Rect &beside, const std::vector<Rect> &others, const Rect &area, int gx, int gy)
{
    const int stepX = gx > 0 ? gx : 1;
    const int top = ceilToStep(beside.top, gy);
    // Starting exactly at the right edge is allowed because touching outlines do not overlap. With
    // a right edge of 45 and gx 10 the first try is x = 50.
    for (int x = ceilToStep(beside.right, gx); x + w <= area.right; x += stepX) {
        if (freeAt(at(x, top, w, h), others, area))
            return at(x, top, w, h);
    }
    const int below = ceilToStep(beside.bottom, gy);
    const int left = ceilToStep(beside.left, gx);
    for (int x = left; x + w <= area.right; x += stepX) {
        if (freeAt(at(x, below, w, h), others, area))
            return at(x, below, w, h);
    }
    // Begins one step left of `left`, which the loop above has already tried.
    for (int x = left - stepX; x >= area.left; x -= stepX) {
        if (freeAt(at(x, below, w, h), others, area))
            return at(x, below, w, h);
    }
    // This last resort is not checked against the area, so the result may reach past its bottom or
    // right edge.
    return at(std::max(left, area.left), ceilToStep(lowestBottom(others, beside.bottom), gy), w, h);
}

Rect freePlaceInArea(int w, int h, const std::vector<Rect> &others, const Rect &area, int gx, int gy)
{
    const int stepX = gx > 0 ? gx : 1, stepY = gy > 0 ? gy : 1;
    for (int y = ceilToStep(area.top, gy); y + h <= area.bottom; y += stepY) {
        for (int x = ceilToStep(area.left, gx); x + w <= area.right; x += stepX) {
            // The loop bounds already keep the candidate inside the area, so overlap is the one
            // thing left to test.
            if (!overlapsAny(at(x, y, w, h), others))
                return at(x, y, w, h);
        }
    }
    return at(ceilToStep(area.left, gx), ceilToStep(lowestBottom(others, area.top), gy), w, h);
}

} // namespace morva
