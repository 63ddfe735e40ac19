#pragma once
// Qt's own texts (standard buttons, the file dialog, edit menus) in the
// language of the loaded bundle, from the translations Qt installs.
#include <QTranslator>

#include <memory>
#include <string>

namespace morva {

// Loads Qt's translation for the locale ("de") and installs it in the
// running application; it stays installed while the result lives. Nothing
// for English, which needs none, for a locale Qt has no translation for,
// and when no application runs.
std::unique_ptr<QTranslator> installQtTranslations(const std::string &locale);

} // namespace morva
