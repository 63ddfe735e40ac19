#pragma once
// A rectangle as left, top, right, bottom (right and bottom exclusive).
#include <algorithm>

namespace morva {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect &) const = default;
    Rect normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    // Union; an empty rectangle adds nothing.
    Rect united(const Rect &o) const
    {
        if (o.isEmpty())
            return *this;
        if (isEmpty())
            return o;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

} // namespace morva
