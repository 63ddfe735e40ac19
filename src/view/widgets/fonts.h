#pragma once
// The fonts of the keyboard picture: the desktop's own family at the pixel
// sizes of the key labels. (Asking for a family the system lacks, such as
// Arial on most Linux desktops, makes Qt search every installed font, which
// doubled the editor's start-up.)
#include <QFont>

namespace morva {

QFont pictureFont(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace morva
