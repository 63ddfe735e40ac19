#pragma once
// The fonts of the keyboard picture. Keys are labelled in Arial; where the
// system has no Arial the desktop's own family is used, which spares a
// costly search for a font that is not there.
#include <QFont>

namespace morva {

QFont pictureFont(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace morva
