/*
 * Finds a language bundle on disk, registers it with Qt's resource system under one fixed root and
 * parses its string table. load picks the language and hands file names to loadFile, which keeps
 * at most one bundle registered. The registered path, the loaded path and the strings are set
 * together and cleared together by unload.
 */
#include "resource_library.h"

#include "platform/file_limits.h"
#include "app/language_choice.h"
#include "platform/ini_document.h"

#include <QDir>
#include <QFile>
#include <QResource>

namespace morva {

namespace {
// Registering, unregistering and resource paths must all use this same root.
const QString kRoot = QStringLiteral("/morva-nls");
}

std::string findFileIgnoringCase(const std::string &directory, const std::string &fileName)
{
    QDir dir(QString::fromLocal8Bit(directory));
    // An empty name is refused because QDir would take it as the current directory.
    if (directory.empty() || !dir.exists())
        return std::string();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Readable | QDir::Hidden);
    for (const QString &entry : entries) {
        if (iequals(entry.toLocal8Bit().toStdString(), fileName))
            return dir.absoluteFilePath(entry).toLocal8Bit().toStdString();
    }
    return std::string();
}

bool ResourceLibrary::loadFile(const std::string &fileName, const std::vector<std::string> &searchDirs)
{
    for (const std::string &dir : searchDirs) {
        std::string path = findFileIgnoringCase(dir, fileName);
        // A file larger than any bundle is not one.
        if (path.empty() || sizeOverLimit(path, FileKind::Bundle))
            continue;
        // Bundles share one root, so the previous one leaves before the next is registered. When
        // no directory has a usable candidate, this is not reached and the previous bundle stays.
        unload();
        QString qpath = QString::fromLocal8Bit(path);
        if (!QResource::registerResource(qpath, kRoot))
            continue;
        QFile strings(":" + kRoot + "/strings.txt");
        if (!strings.open(QIODevice::ReadOnly)) {
            // Undone here because unload knows only m_registered, which is not set yet.
            QResource::unregisterResource(qpath, kRoot);
            continue;
        }
        QByteArray bytes = strings.readAll();
        m_strings = StringTable::parse(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
        m_registered = qpath;
        m_loadedPath = path;
        return true;
    }
    return false;
}

bool ResourceLibrary::load(const std::string &baseName, const std::vector<std::string> &searchDirs,
                           const SettingsStore &settings, int systemLanguage)
{
    if (auto code = chooseLanguage(settings, systemLanguage)) {
        if (auto translated = translatedFileName(baseName, *code)) {
            // The translation is looked for in every directory before the base name is tried in
            // any: with ".deu", "morva.deu.nls" in the last directory wins over "MORVA.NLS" in the
            // first.
            if (loadFile(*translated, searchDirs))
                return true;
        }
    }
    return loadFile(baseName, searchDirs);
}

std::string ResourceLibrary::languageCode() const { return bundleLanguage(m_loadedPath); }

void ResourceLibrary::unload()
{
    if (m_registered.isEmpty())
        return;
    QResource::unregisterResource(m_registered, kRoot);
    m_registered.clear();
    m_loadedPath.clear();
    // The table is emptied in place, so a pointer to it taken through strings() stays valid and
    // finds no texts.
    m_strings = StringTable();
}

// A missing resource and an empty one both give an empty array.
QByteArray ResourceLibrary::resource(const QString &name) const
{
    QFile f(resourcePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString ResourceLibrary::resourcePath(const QString &name) const { return ":" + kRoot + "/" + name; }

} // namespace morva
