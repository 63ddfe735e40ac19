#pragma once
// The handles of the selected outline in design mode: where they are drawn,
// which one is under the mouse, the cursor it shows and the rectangle a drag
// of it gives.
#include "document/rect.h"

#include <QPoint>
#include <QRect>
#include <Qt>

#include <array>
#include <optional>

class QPainter;
class QPalette;

namespace morva {

// Corners and edge midpoints, clockwise from the top left.
enum class ResizeHandle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
inline constexpr std::array<ResizeHandle, 8> kResizeHandles{ResizeHandle::TopLeft,     ResizeHandle::Top,
                                                            ResizeHandle::TopRight,    ResizeHandle::Right,
                                                            ResizeHandle::BottomRight, ResizeHandle::Bottom,
                                                            ResizeHandle::BottomLeft,  ResizeHandle::Left};

// The square of a handle, centred on the outline's corner or edge midpoint.
QRect resizeHandleRect(const Rect &outline, ResizeHandle handle);
// How far the handles reach beyond the outline: what a repaint must cover.
int resizeHandleReach();
// The handle under the point; corners before edges where they meet on a
// small outline.
std::optional<ResizeHandle> resizeHandleAt(const Rect &outline, const QPoint &at);
Qt::CursorShape resizeHandleCursor(ResizeHandle handle);
// The outline as a drag of the handle by delta leaves it, on the grid: the
// edges the handle moves keep at least one grid step from the opposite
// ones and stay inside the area (an empty area bounds nothing).
Rect resizedByHandle(const Rect &origin, ResizeHandle handle, const QPoint &delta, int gx, int gy, const Rect &area);
void drawResizeHandles(QPainter &painter, const Rect &outline, const QPalette &palette);

} // namespace morva
