#pragma once
// The language resource bundle: a binary Qt resource file holding the
// program's texts, menus, toolbar images, icon and cursors. The base bundle
// is "MORVA.NLS"; translations are "morva.<code>.nls".
#include "platform/settings_store.h"
#include "platform/string_table.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace morva {

class ResourceLibrary {
public:
    ~ResourceLibrary() { unload(); }

    // Finds the file (names compared without regard to case) in the search
    // directories, in order, and registers it. False when it is missing or is
    // no bundle.
    bool loadFile(const std::string &fileName, const std::vector<std::string> &searchDirs);
    // Chooses the language, loads its bundle, falls back to the base bundle.
    bool load(const std::string &baseName, const std::vector<std::string> &searchDirs,
              const SettingsStore &settings, int systemLanguage);
    void unload();
    bool isLoaded() const { return !m_registered.isEmpty(); }
    const std::string &loadedPath() const { return m_loadedPath; }
    // "deu" for the German bundle; empty for the base bundle.
    std::string languageCode() const;

    const StringTable &strings() const { return m_strings; }
    // A resource of the bundle by name ("menus.json", "icon128.png", ...).
    QByteArray resource(const QString &name) const;
    // The path of a resource for Qt's own loaders (":/morva-nls/...").
    QString resourcePath(const QString &name) const;

private:
    QString m_registered;
    std::string m_loadedPath;
    StringTable m_strings;
};

std::string findFileIgnoringCase(const std::string &directory, const std::string &fileName);

} // namespace morva
