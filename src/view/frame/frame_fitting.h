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
    // The view is never smaller than the keyboard (a smaller window
    // scrolls); a window that is not maximized grows or shrinks to show the
    // whole keyboard, within the screen's free area and centred on it.
    // False when there was no keyboard or the window is maximized.
    bool fitToKeyboard(const Rect &bounds, bool designMode, const ScreenInfo *screen) const;
    // Bounds that grew (an outline placed beyond them) grow the view.
    void growViewTo(const Rect &bounds) const;

private:
    QMainWindow &m_window;
    QSplitter &m_panes;
    QWidget &m_view;
};

} // namespace morva
