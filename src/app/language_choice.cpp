/*
 * Picks the interface language from the settings and the system's language, and converts between
 * language codes and bundle file names. chooseLanguage tries the preferred code, then the global
 * default, then the first available one, and returns it with a leading dot, the form
 * translatedFileName inserts as it stands.
 */
#include "language_choice.h"

#include "platform/ini_document.h"

#include <cstdlib>

namespace morva {

namespace {
// Reads a value from the first scope, in the order given, that has the key.
std::optional<std::string> readLocale(const SettingsStore &settings, const std::string &name,
                                      std::initializer_list<SettingsScope> scopes)
{
    for (SettingsScope scope : scopes) {
        // The first scope with the key settles the matter, even when it yields no value for this
        // name.
        if (settings.suiteKeyExists(scope, kLocaleKey))
            return settings.suiteValue(scope, kLocaleKey, name);
    }
    return std::nullopt;
}

std::string firstToken(const std::string &text)
{
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = text.find_first_of(" \t", b);
    return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}
} // namespace

std::string languageCode(int primaryLanguage)
{
    // The low ten bits hold the primary language, so a full Windows language id works too: 0x0407
    // & 0x3FF is 0x07, "deu".
    switch (primaryLanguage & 0x3FF) {
    case 0x09: return "eng";
    case 0x0C: return "fra";
    case 0x0A: return "esp";
    case 0x07: return "deu";
    case 0x10: return "ita";
    case 0x11: return "jpn";
    case 0x16: return "prt";
    default: return "NOLANGUAGE";
    }
}

std::optional<std::string> chooseLanguage(const SettingsStore &settings, int systemPrimaryLanguage)
{
    using S = SettingsScope;
    int method = 0;
    if (auto m = readLocale(settings, "Language Search Method", {S::User, S::System})) {
        // A decimal number; anything that is not 1 means the system's language.
        method = std::atoi(m->c_str());
        if (method > 1)
            method = 0;
    }
    std::string preferred;
    if (method == 1)
        preferred = readLocale(settings, "Default UI Language", {S::User, S::System}).value_or("");
    else
        preferred = languageCode(systemPrimaryLanguage);
    // The system scope comes first here, unlike in the two reads above where the user's does.
    std::string available = readLocale(settings, "Available UI Languages", {S::System, S::User}).value_or("");

    std::string chosen;
    // An empty text is found in any string, so it has to be ruled out before the search.
    if (!preferred.empty() && available.find(preferred) != std::string::npos) {
        chosen = preferred;
    } else {
        auto global = readLocale(settings, "Global Default UI Language", {S::System});
        if (global && available.find(*global) != std::string::npos)
            chosen = *global;
        else
            chosen = firstToken(available);
        // Without this return a blank list would end in the code ".".
        if (chosen.empty())
            return std::nullopt;
    }
    if (chosen[0] != '.')
        chosen = "." + chosen;
    return chosen;
}

std::optional<std::string> translatedFileName(const std::string &baseName, const std::string &code)
{
    std::string lower = toLowerAscii(baseName);
    size_t at = lower.find(".nls");
    if (at == std::string::npos)
        return std::nullopt;
    // The whole name comes back in lower case, and code must bring its own dot: "Main.NLS" with
    // ".deu" gives "main.deu.nls".
    return lower.substr(0, at) + code + ".nls";
}

std::string bundleLanguage(const std::string &path)
{
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is the name.
    std::string name = toLowerAscii(path.substr(path.rfind('/') + 1));
    const std::string suffix = ".nls";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    name.resize(name.size() - suffix.size());
    size_t dot = name.find('.');
    // The language is what follows the first dot: "main.deu.nls" gives "deu", and "main.nls" gives
    // an empty string.
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace morva
