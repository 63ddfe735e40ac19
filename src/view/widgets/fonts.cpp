/*
 * Copies the application's font and changes its pixel size and its weight.
 */
#include "fonts.h"

#include <QApplication>

namespace morva {

QFont pictureFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QApplication::font());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace morva
