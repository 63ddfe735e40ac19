#include "resize_handles.h"

#include "document/outline_placement.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace morva {

namespace {
const int kHandleSize = 7;

bool movesLeft(ResizeHandle h) { return h == ResizeHandle::TopLeft || h == ResizeHandle::Left || h == ResizeHandle::BottomLeft; }
bool movesRight(ResizeHandle h) { return h == ResizeHandle::TopRight || h == ResizeHandle::Right || h == ResizeHandle::BottomRight; }
bool movesTop(ResizeHandle h) { return h == ResizeHandle::TopLeft || h == ResizeHandle::Top || h == ResizeHandle::TopRight; }
bool movesBottom(ResizeHandle h)
{
    return h == ResizeHandle::BottomLeft || h == ResizeHandle::Bottom || h == ResizeHandle::BottomRight;
}

// The grid lines just inside an edge of the area.
int gridLineAtOrAfter(int v, int step) { return v <= 0 ? 0 : (v + step - 1) / step * step; }
int gridLineAtOrBefore(int v, int step) { return v <= 0 ? 0 : v / step * step; }
int nearestGridLine(int v, int step)
{
    const int below = (v >= 0 ? v / step : -((-v + step - 1) / step)) * step;
    return v - below < step - (v - below) ? below : below + step;
}
// The edge that moves goes to its nearest grid line, stops at the last one
// inside the area, and a step before the edge opposite it (a drag past that
// edge does not turn the outline over). A low edge (left, top) stays below
// the opposite one, a high edge above it.
int movedLowEdge(int edge, int delta, int opposite, int step, bool bounded, int areaLow)
{
    int moved = nearestGridLine(edge + delta, step);
    if (bounded)
        moved = std::max(moved, gridLineAtOrAfter(areaLow, step));
    return std::min(moved, opposite - step);
}
int movedHighEdge(int edge, int delta, int opposite, int step, bool bounded, int areaHigh)
{
    int moved = nearestGridLine(edge + delta, step);
    if (bounded)
        moved = std::min(moved, gridLineAtOrBefore(areaHigh, step));
    return std::max(moved, opposite + step);
}
} // namespace

QRect resizeHandleRect(const Rect &outline, ResizeHandle handle)
{
    const Rect r = outline.normalized();
    const int x = movesLeft(handle) ? r.left : movesRight(handle) ? r.right : (r.left + r.right) / 2;
    const int y = movesTop(handle) ? r.top : movesBottom(handle) ? r.bottom : (r.top + r.bottom) / 2;
    return QRect(x - kHandleSize / 2, y - kHandleSize / 2, kHandleSize, kHandleSize);
}

int resizeHandleReach() { return kHandleSize / 2 + 2; }

std::optional<ResizeHandle> resizeHandleAt(const Rect &outline, const QPoint &at)
{
    for (ResizeHandle corner : {ResizeHandle::TopLeft, ResizeHandle::TopRight, ResizeHandle::BottomRight, ResizeHandle::BottomLeft})
        if (resizeHandleRect(outline, corner).contains(at))
            return corner;
    for (ResizeHandle edge : {ResizeHandle::Top, ResizeHandle::Right, ResizeHandle::Bottom, ResizeHandle::Left})
        if (resizeHandleRect(outline, edge).contains(at))
            return edge;
    return std::nullopt;
}

Qt::CursorShape resizeHandleCursor(ResizeHandle handle)
{
    switch (handle) {
    case ResizeHandle::TopLeft:
    case ResizeHandle::BottomRight: return Qt::SizeFDiagCursor;
    case ResizeHandle::TopRight:
    case ResizeHandle::BottomLeft: return Qt::SizeBDiagCursor;
    case ResizeHandle::Left:
    case ResizeHandle::Right: return Qt::SizeHorCursor;
    case ResizeHandle::Top:
    case ResizeHandle::Bottom: return Qt::SizeVerCursor;
    }
    return Qt::ArrowCursor;
}

Rect resizedByHandle(const Rect &origin, ResizeHandle handle, const QPoint &delta, int gx, int gy, const Rect &area)
{
    gx = std::max(gx, 1);
    gy = std::max(gy, 1);
    const Rect o = snapResize(origin.normalized(), gx, gy);
    const bool bounded = !area.isEmpty();
    Rect r = o;
    if (movesLeft(handle))
        r.left = movedLowEdge(o.left, delta.x(), o.right, gx, bounded, area.left);
    if (movesRight(handle))
        r.right = movedHighEdge(o.right, delta.x(), o.left, gx, bounded, area.right);
    if (movesTop(handle))
        r.top = movedLowEdge(o.top, delta.y(), o.bottom, gy, bounded, area.top);
    if (movesBottom(handle))
        r.bottom = movedHighEdge(o.bottom, delta.y(), o.top, gy, bounded, area.bottom);
    return r;
}

void drawResizeHandles(QPainter &painter, const Rect &outline, const QPalette &palette)
{
    // The highlight colour, ringed in the text colour of the window: the
    // ring stands out on the light base of a light palette and on the dark
    // base of a dark one, and on the outline's own fill.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette.color(QPalette::WindowText), 1));
    painter.setBrush(palette.color(QPalette::Highlight));
    for (ResizeHandle handle : kResizeHandles)
        painter.drawRect(resizeHandleRect(outline, handle).adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace morva
