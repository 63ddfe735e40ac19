/*
 * Reports the primary screen's work area, which leaves out panels and docks where the platform
 * tells Qt of them; without a screen the width is 0.
 */
#include "qt_screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace morva {

int QtScreenInfo::fullScreenClientWidth() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 0;
}

ScreenArea QtScreenInfo::availableArea() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect free = screen->availableGeometry();
    return {free.x(), free.y(), free.width(), free.height()};
}

} // namespace morva
