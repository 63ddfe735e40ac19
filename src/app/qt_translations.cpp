/*
 * Loads Qt's base translation for a locale, "qtbase_de" for "de", and hands the installed
 * translator to the caller.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace morva {

std::unique_ptr<QTranslator> installQtTranslations(const std::string &locale)
{
    if (locale.empty() || locale == "en" || !QCoreApplication::instance())
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    const QString name = QLatin1String("qtbase_") + QString::fromLatin1(locale);
    // Qt does not take ownership here; a QTranslator removes itself from the application when
    // destroyed.
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace morva
