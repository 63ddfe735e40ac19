#include "headless_painting.h"

#include "picture/picture_fonts.h"

#include <QGuiApplication>

namespace morva {

std::unique_ptr<QCoreApplication> paintingApplication(int &argc, char **argv)
{
    // The offscreen platform draws fonts through fontconfig, as the
    // desktop does; a platform theme could want a display of its own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    return std::make_unique<QGuiApplication>(argc, argv);
}

void useFontsFor(const std::string &locale)
{
    QFont font = QGuiApplication::font();
    if (fontForLocale(font, locale))
        QGuiApplication::setFont(font);
}

} // namespace morva
