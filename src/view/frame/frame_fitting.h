#pragma once
// The main window fitted to the keyboard: the split between the keyboard
// pane and the lower pane, and the window's size and place for the
// keyboard's bounds. The arithmetic lives in frame_layout.h; this applies it
// to the widgets.
#include "document/rect.h"

class QMainWindow;
class QSplitter;
class QWidget;

namespace morva {

class ScreenInfo;

class FrameFitting {
public:
    // panes: the keyboard pane above the lower pane; view: the keyboard
    // view inside the keyboard pane.
    FrameFitting(QMainWindow &window, QSplitter &panes, QWidget &view);

    // The vertical dialog base unit of the interface's font.
    static int dialogBaseUnit();
    // Sizes the two panes for the mode; constant as for paneHeights.
    void layoutPanes(bool designMode, int constant = 10) const;
    // room: what the keyboard takes in the view (fitRectangle of its
    // bounds, at the view's zoom). The view is never smaller than that (a
    // smaller window scrolls); a window that is not maximized grows or
    // shrinks to show the whole keyboard, within the screen's free area and
    // centred on it. False when there was no keyboard or the window is
    // maximized.
    bool fitToKeyboard(const Rect &room, bool designMode, const ScreenInfo *screen) const;
    // A room that grew (an outline placed beyond the bounds) grows the view.
    void growViewTo(const Rect &room) const;

private:
    QMainWindow &m_window;
    QSplitter &m_panes;
    QWidget &m_view;
};

} // namespace morva
