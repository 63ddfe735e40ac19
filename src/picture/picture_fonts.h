#pragma once
// The fonts of the keyboard picture: the desktop's own family (with the
// font of the interface's writing system behind it, where the editor put
// one) at the pixel sizes of the key labels. (Asking for a family the
// system lacks, such as Arial on most Linux desktops, makes Qt search every
// installed font, which doubled the editor's start-up.)
#include <QFont>

#include <functional>
#include <string>

namespace morva {

QFont pictureFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// The font with a family of the locale's writing system ("ja": Japanese)
// behind its own, which keeps drawing Latin text; the font as it is for a
// locale the desktop's fonts draw (Latin, Greek, Cyrillic). False, and the
// font as it is, where no installed font has the locale's letters.
// beforeLookup runs before the font database is asked, only where it is.
bool fontForLocale(QFont &font, const std::string &locale, const std::function<void()> &beforeLookup = {});

} // namespace morva
