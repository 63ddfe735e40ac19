#pragma once
// The geometry of placing outlines on the grid: whether two outlines
// overlap, a resized rectangle snapped edge by edge, and the first free
// place for a new outline beside another.
#include "document/rect.h"

#include <vector>

namespace morva {

// Whether the insides of two rectangles meet; outlines that only touch
// along an edge do not overlap.
bool outlinesOverlap(const Rect &a, const Rect &b);
bool overlapsAny(const Rect &r, const std::vector<Rect> &others);
// Whether r lies wholly inside the area.
bool insideArea(const Rect &r, const Rect &area);

// A resize: every edge moved to its nearest grid line, so the edge the user
// did not move stays where it was. The result may be narrower than a step;
// the caller refuses that.
Rect snapResize(const Rect &pixels, int gx, int gy);

// Where an outline of width w and height h goes beside the outline
// `beside`: the first free place on its row to the right of it, else on the
// row below it (from its left edge rightwards, then leftwards), each place
// inside the area; where none is free, below the lowest outline at the left
// edge of `beside`. Places lie on the grid.
Rect freePlaceBeside(int w, int h, const Rect &beside, const std::vector<Rect> &others, const Rect &area, int gx, int gy);
// Where an outline goes with nothing to put it beside: the first free place
// of the area row by row from its top left, else below the lowest outline
// at the area's left edge.
Rect freePlaceInArea(int w, int h, const std::vector<Rect> &others, const Rect &area, int gx, int gy);

} // namespace morva
