#pragma once
// The translations of a gettext message catalog (.mo), read whole. The
// editor shows texts of other packages in its own interface language, which
// the suite's settings choose and which may differ from the process locale
// that gettext itself follows: xkeyboard-config's descriptions of the
// desktop's layouts (domain "xkeyboard-config").
#include <string>
#include <unordered_map>

namespace morva {

class GettextCatalog {
public:
    // Nothing is taken from bytes that are no catalog, and no entry that
    // lies outside them.
    static GettextCatalog parse(const std::string &bytes);
    // False when the file is missing or no catalog.
    bool load(const std::string &path);
    // The translation, or the text itself where the catalog has none.
    std::string translate(const std::string &text) const;
    bool empty() const { return m_translations.empty(); }

private:
    std::unordered_map<std::string, std::string> m_translations;
};

// Where Debian keeps a domain's catalog for a language: "de" and
// "xkeyboard-config" give /usr/share/locale/de/LC_MESSAGES/xkeyboard-config.mo.
std::string gettextCatalogPath(const std::string &localeDir, const std::string &language, const std::string &domain);

} // namespace morva
