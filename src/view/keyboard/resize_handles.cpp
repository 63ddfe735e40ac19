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
    // The edge that moves goes to its nearest grid line, stops at the last
    // one inside the area, and a step before the edge opposite it (a drag
    // past that edge does not turn the outline over).
    if (movesLeft(handle)) {
        r.left = nearestGridLine(o.left + delta.x(), gx);
        if (bounded)
            r.left = std::max(r.left, gridLineAtOrAfter(area.left, gx));
        r.left = std::min(r.left, o.right - gx);
    }
    if (movesRight(handle)) {
        r.right = nearestGridLine(o.right + delta.x(), gx);
        if (bounded)
            r.right = std::min(r.right, gridLineAtOrBefore(area.right, gx));
        r.right = std::max(r.right, o.left + gx);
    }
    if (movesTop(handle)) {
        r.top = nearestGridLine(o.top + delta.y(), gy);
        if (bounded)
            r.top = std::max(r.top, gridLineAtOrAfter(area.top, gy));
        r.top = std::min(r.top, o.bottom - gy);
    }
    if (movesBottom(handle)) {
        r.bottom = nearestGridLine(o.bottom + delta.y(), gy);
        if (bounded)
            r.bottom = std::min(r.bottom, gridLineAtOrBefore(area.bottom, gy));
        r.bottom = std::max(r.bottom, o.top + gy);
    }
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
