/*
 * Joins, splits and compares paths; joinPath and folderOf work on the text alone, while samePath
 * asks the file system.
 */
#include "paths.h"

#include <QDir>
#include <QFileInfo>

namespace morva {

std::string joinPath(const std::string &dir, const std::string &name)
{
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

std::string folderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool samePath(const std::string &a, const std::string &b)
{
    auto canonical = [](const std::string &p) {
        QFileInfo info(QString::fromLocal8Bit(p));
        if (info.exists())
            return info.canonicalFilePath();
        // A file that does not exist has no canonical path, so its folder is resolved and the name
        // appended; without the folder, the cleaned absolute path is compared.
        QString dir = info.absoluteDir().canonicalPath();
        return dir.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : dir + "/" + info.fileName();
    };
    return canonical(a) == canonical(b);
}

} // namespace morva
