#pragma once
// The bundle's images are XPM source text. Qt reads an XPM held as an array
// of strings with its built-in reader; a file given to QPixmap::load goes
// through the image reader, which loads every image-format plugin first.
#include <QByteArray>
#include <QImage>

namespace morva {

// The image of XPM source text; a null image when the text is not a
// complete XPM (header, colours and every pixel row).
QImage xpmImage(const QByteArray &source);

} // namespace morva
