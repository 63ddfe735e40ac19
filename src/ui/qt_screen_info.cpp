#include "qt_screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace morva {

int QtScreenInfo::fullScreenClientWidth() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 0;
}

} // namespace morva
