/*
 * Builds fonts from the application's font, replacing its family, pixel size and weight.
 */
#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace morva {

QFont pictureFont(int pixelSize, QFont::Weight weight)
{
    // Settled on the first call and kept, even if the application's font changes later.
    static const QString family = QFontDatabase::hasFamily("Arial") ? QStringLiteral("Arial") : QApplication::font().family();
    QFont font(QApplication::font());
    font.setFamily(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace morva
