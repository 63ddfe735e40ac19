/*
 * Looks a directory up in the settings first, on every call, then in the defaults, which are
 * worked out once from the program's folder.
 */
#include "product_directories.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace morva {

std::string SettingsDirectories::directory(int index) const
{
    // Stays empty for an index that neither source knows. A setting that is present but empty
    // still wins over the default.
    std::string path;
    if (auto v = m_settings.value("Directories/" + std::to_string(index)))
        path = *v;
    else if (auto it = m_defaults.find(index); it != m_defaults.end())
        path = it->second;
    // The suite hands directories over in a 260-byte buffer.
    if (path.size() > kSuitePathLength)
        path.resize(kSuitePathLength);
    return path;
}

std::map<int, std::string> defaultProductDirectories(const std::string &appDir)
{
    QDir app(QString::fromLocal8Bit(appDir));
    // Without the help file, /usr/bin gives /usr/share/morva: cleanPath resolves the ".." by text
    // alone.
    QString install = app.exists("solden.hlp") ? app.absolutePath()
                                               : QDir::cleanPath(app.absoluteFilePath("../share/morva"));
    QString keyboards = install + "/keyboards";
#ifdef MORVA_SOURCE_KEYBOARD_DIR
    if (!QFileInfo(keyboards).isDir())
        keyboards = QStringLiteral(MORVA_SOURCE_KEYBOARD_DIR);
#endif
    auto local = [](const QString &s) { return s.toLocal8Bit().toStdString(); };
    return {{InstallDirectory, local(install)}, {KeyboardDirectory, local(keyboards)}, {AuxiliaryDirectory, local(install)}};
}

} // namespace morva
