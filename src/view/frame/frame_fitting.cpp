#include "frame_fitting.h"

#include "platform/screen_info.h"
#include "view/frame/frame_layout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QSplitter>
#include <QStyle>

#include <algorithm>

namespace morva {

FrameFitting::FrameFitting(QMainWindow &window, QSplitter &panes, QWidget &view)
    : m_window(window), m_panes(panes), m_view(view)
{
}

int FrameFitting::dialogBaseUnit() { return QFontMetrics(QApplication::font()).height(); }

void FrameFitting::layoutPanes(bool designMode, int constant) const
{
    const int available = m_panes.height() + constant;
    const int scrollBar = m_window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    PaneHeights h = paneHeights(available, dialogBaseUnit(), designMode, scrollBar);
    m_panes.setSizes({h.keyboard, h.lower});
}

void FrameFitting::growViewTo(const Rect &r) const
{
    if (r != Rect{})
        m_view.setMinimumSize(QSize(r.right, r.bottom));
}

bool FrameFitting::fitToKeyboard(const Rect &r, bool designMode, const ScreenInfo *screen) const
{
    m_view.setMinimumSize(r == Rect{} ? QSize() : QSize(r.right, r.bottom));
    if (r == Rect{} || m_window.isMaximized())
        return false;
    // Lay the panes out for the current size first, so that the view's size
    // is what this frame size gives it, shown or not. A small frame gives
    // the lower pane almost nothing, which it takes back once the frame is
    // larger: measure again until the view keeps the keyboard's size.
    // A hidden window gets no resize events, so the scroll area's viewport
    // keeps its old size: measure the keyboard pane the splitter gives,
    // which is the viewport once the keyboard fits (the area has no frame).
    for (int pass = 0; pass < 3; ++pass) {
        m_window.layout()->invalidate();
        m_window.layout()->activate();
        layoutPanes(designMode);
        const QSize client(m_panes.width(), m_panes.sizes().value(0));
        const QSize missing(r.right - client.width(), r.bottom - client.height());
        if (missing.isNull())
            break;
        m_window.resize(m_window.size() + missing);
    }
    const ScreenArea area = screen ? screen->availableArea() : ScreenArea();
    if (!area.empty()) {
        // Never larger than the screen's free area, and all of it on it.
        const QRect free(area.x, area.y, area.width, area.height);
        const QSize decorations = m_window.frameGeometry().size() - m_window.geometry().size();
        m_window.resize(m_window.size().boundedTo(free.size() - decorations));
        QRect placed(QPoint(), m_window.size() + decorations);
        placed.moveCenter(free.center());
        m_window.move(std::max(placed.left(), free.left()), std::max(placed.top(), free.top()));
    }
    return true;
}

} // namespace morva
