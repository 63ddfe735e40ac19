/*
 * Judges names and paths by their text, their resolved place and what stat reports, and returns
 * each refusal as an enum value. A confined read passes the name check, the place check and then
 * the bounded readFile. For a user's own file, links are followed to the real target first; an
 * identity taken at the read can be compared again later. The functions share no state, so the
 * caller keeps that identity.
 */
#include "confined_file.h"

#include "file_transaction.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

bool isConfinedName(const std::string &name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
        return false;
    size_t begin = 0;
    // The bound includes size() itself, which ends the walk after an empty last piece. "a/../b" is
    // refused at its second piece, while "a..b" passes because only a whole piece counts.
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
        // A file yet to be made has no canonical path, so its folder is resolved and the bare name
        // put back; that folder must exist.
        const QString folder = info.absoluteDir().canonicalPath();
        if (folder.isEmpty())
            return false;
        resolved = folder + "/" + info.fileName();
    }
    // The slash keeps /home/ab from counting as inside /home/a; a root of "/" already ends in one.
    return resolved == root || resolved.startsWith(root.endsWith('/') ? root : root + "/");
}

ConfinedRead readConfinedFile(const std::string &dir, const std::string &name, size_t maxBytes, std::string &bytes)
{
    if (!isConfinedName(name))
        return ConfinedRead::Outside;
    const std::string path = joinPath(dir, name);
    struct stat st;
    // Asked before liesInside, which would call a name in a missing subfolder outside rather than
    // missing.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ConfinedRead::Missing : ConfinedRead::Unreadable;
    if (!liesInside(dir, path))
        return ConfinedRead::Outside;
    switch (readFile(path, bytes, maxBytes)) {
    case ReadResult::Read:
        return ConfinedRead::Read;
    case ReadResult::Missing:
        return ConfinedRead::Missing;
    case ReadResult::Refused:
        break;
    }
    // Rests on the errno readFile left, so no call that could change it may come between.
    return errno == EFBIG ? ConfinedRead::TooLarge
           : errno == EISDIR || errno == EINVAL ? ConfinedRead::NotRegular
                                                : ConfinedRead::Unreadable;
}

SharedFileUse sharedFileUse(const std::string &dir, const std::string &path)
{
    struct stat link;
    // lstat sees the link itself, so a dangling link is not taken for a free name.
    if (::lstat(path.c_str(), &link) != 0)
        return errno == ENOENT ? SharedFileUse::Usable : SharedFileUse::NotRegular;
    if (!liesInside(dir, path))
        return SharedFileUse::Outside;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return SharedFileUse::NotRegular;
    return SharedFileUse::Usable;
}

SharedFileUse usersFileTarget(const std::string &path, const std::string &home, std::string &target)
{
    std::string at = path;
    for (int hop = 0;; ++hop) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0)
            break; // nothing there yet: it is made
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode))
                return SharedFileUse::NotRegular;
            // The mode bits are tested too, because access lets root write even where no write bit
            // is set.
            if ((st.st_mode & 0222) == 0 || ::access(at.c_str(), W_OK) != 0)
                return SharedFileUse::ReadOnly;
            break;
        }
        char link[4096];
        const ssize_t length = ::readlink(at.c_str(), link, sizeof link - 1);
        // The 41st link ends the walk, so links in a circle cannot loop forever.
        if (length <= 0 || hop == 40)
            return SharedFileUse::NotRegular;
        const std::string next(link, static_cast<size_t>(length));
        // A relative link counts from the folder that holds it, not from the working directory.
        at = next.front() == '/' ? next : joinPath(folderOf(at), next);
    }
    // Only a path that a link has moved is held to home.
    if (at != path && !liesInside(home, at))
        return SharedFileUse::Outside;
    target = at;
    return SharedFileUse::Usable;
}

FileIdentity fileIdentity(const std::string &path)
{
    FileIdentity identity;
    struct stat name, file;
    if (::lstat(path.c_str(), &name) != 0)
        return identity;
    // Set before the target is looked at: a dangling link has link true and exists false.
    identity.link = S_ISLNK(name.st_mode);
    if (::stat(path.c_str(), &file) != 0)
        return identity; // a link to nothing
    identity.exists = true;
    identity.device = file.st_dev;
    identity.inode = file.st_ino;
    return identity;
}

SharedFileUse stillTheFileRead(const std::string &path, const FileIdentity &read)
{
    struct stat name;
    if (::lstat(path.c_str(), &name) != 0 && errno == ENOENT)
        return SharedFileUse::Usable;
    const FileIdentity now = fileIdentity(path);
    if (now == read)
        return SharedFileUse::Usable;
    // A link that was already one at the read and now leads to another file is Replaced, not
    // NowALink.
    return now.link && !read.link ? SharedFileUse::NowALink : SharedFileUse::Replaced;
}

} // namespace morva
