#include "confined_file.h"

#include "paths.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

bool isConfinedName(const std::string &name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
        return false;
    size_t begin = 0;
    while (begin <= name.size()) {
        size_t end = name.find('/', begin);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(begin, end - begin, "..") == 0)
            return false;
        begin = end + 1;
    }
    return name.back() != '/';
}

bool liesInside(const std::string &dir, const std::string &path)
{
    const QString root = QFileInfo(QString::fromLocal8Bit(dir)).canonicalFilePath();
    if (root.isEmpty())
        return false;
    QFileInfo info(QString::fromLocal8Bit(path));
    QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty()) {
        if (info.isSymLink())
            return false; // a dangling link could be made to point anywhere
        const QString folder = info.absoluteDir().canonicalPath();
        if (folder.isEmpty())
            return false;
        resolved = folder + "/" + info.fileName();
    }
    return resolved == root || resolved.startsWith(root.endsWith('/') ? root : root + "/");
}

ConfinedRead readConfinedFile(const std::string &dir, const std::string &name, size_t maxBytes, std::string &bytes)
{
    if (!isConfinedName(name))
        return ConfinedRead::Outside;
    const std::string path = joinPath(dir, name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ConfinedRead::Missing : ConfinedRead::Unreadable;
    if (!liesInside(dir, path))
        return ConfinedRead::Outside;
    // Non-blocking, so that a FIFO cannot hold the open; the type is checked
    // on the descriptor that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return ConfinedRead::Unreadable;
    ConfinedRead result = ConfinedRead::Read;
    if (::fstat(fd, &st) != 0) {
        result = ConfinedRead::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        result = ConfinedRead::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result = ConfinedRead::TooLarge;
    } else {
        std::string read;
        read.reserve(static_cast<size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = ConfinedRead::Unreadable;
                break;
            }
            if (n == 0)
                break;
            if (read.size() + static_cast<size_t>(n) > maxBytes) {
                result = ConfinedRead::TooLarge; // grew while being read
                break;
            }
            read.append(buffer, static_cast<size_t>(n));
        }
        if (result == ConfinedRead::Read)
            bytes = std::move(read);
    }
    ::close(fd);
    return result;
}

} // namespace morva
