#include "product_directories.h"

#include "platform/file_transaction.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>

namespace morva {

std::string SettingsDirectories::directory(int index) const
{
    std::string path;
    if (auto v = m_settings.value("Directories/" + std::to_string(index)))
        path = *v;
    else if (auto it = m_defaults.find(index); it != m_defaults.end()) {
        path = it->second;
        // One that cannot be made leaves the installed keyboards to read.
        if (index == KeyboardDirectory && !m_bundledKeyboards.empty() && !fillKeyboardDirectory(path, m_bundledKeyboards))
            path = m_bundledKeyboards;
    }
    // The suite hands directories over in a 260-byte buffer.
    if (path.size() > kSuitePathLength)
        path.resize(kSuitePathLength);
    return path;
}

namespace {
// The install directory, and whether the program is installed (not run
// from its build tree, whose program directory holds the help file).
QString installDirectory(const std::string &appDir, bool &installed)
{
    QDir app(QString::fromLocal8Bit(appDir));
    installed = !app.exists("solden.hlp");
    return installed ? QDir::cleanPath(app.absoluteFilePath("../share/morva")) : app.absolutePath();
}

std::string local(const QString &s) { return s.toLocal8Bit().toStdString(); }
} // namespace

std::map<int, std::string> defaultProductDirectories(const std::string &appDir)
{
    bool installed = false;
    const QString install = installDirectory(appDir, installed);
    std::string keyboards = installed ? userKeyboardDirectory() : std::string();
    if (keyboards.empty())
        keyboards = local(install + "/keyboards");
#ifdef MORVA_SOURCE_KEYBOARD_DIR
    if (!installed && !QFileInfo(QString::fromLocal8Bit(keyboards)).isDir())
        keyboards = MORVA_SOURCE_KEYBOARD_DIR;
#endif
    return {{InstallDirectory, local(install)}, {KeyboardDirectory, keyboards}, {AuxiliaryDirectory, local(install)}};
}

std::string bundledKeyboardDirectory(const std::string &appDir)
{
    bool installed = false;
    const QString install = installDirectory(appDir, installed);
    return installed ? local(install + "/keyboards") : std::string();
}

std::string userKeyboardDirectory()
{
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.startsWith('/'))
        return data.toStdString() + "/morva/keyboards";
    const QByteArray home = qgetenv("HOME");
    return home.startsWith('/') ? home.toStdString() + "/.local/share/morva/keyboards" : std::string();
}

bool fillKeyboardDirectory(const std::string &dir, const std::string &bundled)
{
    const QString target = QString::fromLocal8Bit(dir);
    if (QFileInfo::exists(target))
        return QFileInfo(target).isDir();
    // Filled beside it, then renamed into place whole: a program killed
    // half-way leaves no half-filled directory, and one that another
    // program made meanwhile is not written over.
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    std::string staging = local(parent) + "/.morva-keyboards-XXXXXX";
    if (!::mkdtemp(staging.data()))
        return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(staging.c_str(), 0777 & ~mask);
    const QDir from(QString::fromLocal8Bit(bundled));
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
        std::string bytes;
        if (readWholeFile(local(from.filePath(name)), bytes))
            writeFileAtomically(staging + "/" + local(name), bytes);
    }
    if (::rename(staging.c_str(), dir.c_str()) != 0)
        QDir(QString::fromLocal8Bit(staging)).removeRecursively();
    return QFileInfo(target).isDir();
}

} // namespace morva
