#pragma once
// Which language bundle to load, from the suite's "Locale" settings and the
// system's interface language.
#include "platform/settings_store.h"

#include <optional>
#include <string>

namespace morva {

inline constexpr const char *kLocaleKey = "15.00/Locale";

// Code of a primary language identifier ("eng", "deu", ... or "NOLANGUAGE").
std::string languageCode(int primaryLanguage);
// The chosen code with a leading "." (".eng"), or nothing.
std::optional<std::string> chooseLanguage(const SettingsStore &settings, int systemPrimaryLanguage);
// "MORVA.NLS" with ".deu" gives "morva.deu.nls"; nothing for a base name
// without ".nls".
std::optional<std::string> translatedFileName(const std::string &baseName, const std::string &code);
// The language code of a bundle's path: "deu" for ".../morva.deu.nls",
// nothing for the base bundle.
std::string bundleLanguage(const std::string &path);

} // namespace morva
