/*
 * Looks up a font for a locale and makes it the application's font, running the waiting callback
 * on the first lookup that calls for it.
 */
#include "qt_interface_fonts.h"

#include "picture/picture_fonts.h"

#include <QApplication>

namespace morva {

bool QtInterfaceFonts::useFor(const std::string &locale)
{
    QFont font = QApplication::font();
    const QStringList before = font.families();
    const bool found = fontForLocale(font, locale, [this] {
        if (m_beforeLookup) {
            m_beforeLookup();
            m_beforeLookup = nullptr;
        }
    });
    // An unchanged family list leaves the application font alone, sparing the widgets a needless
    // font change.
    if (found && font.families() != before)
        QApplication::setFont(font);
    return found;
}

} // namespace morva
