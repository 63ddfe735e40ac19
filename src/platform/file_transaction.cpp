#include "file_transaction.h"

#include "paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {
constexpr const char *kSaveSuffix = ".morva-save-";
// No save takes this long; a save file older than this was left by one that
// was killed.
constexpr time_t kStaleAfterSeconds = 10 * 60;

std::string errorText(int error) { return std::strerror(error); }

FileTransaction::RenameFunction g_processRename;

// The file a path stands for: a symbolic link is written through, so the
// link stays a link.
std::string resolvedTarget(const std::string &path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

std::string randomSuffix()
{
    static std::mt19937 random(std::random_device{}());
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int i = 0; i < 6; ++i)
        s += letters[random() % (sizeof letters - 1)];
    return s;
}

bool writeAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

mode_t currentUmask()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void syncFolder(const std::string &folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A second name for the old file, so that it can be put back. Where the
// file system has no hard links, a copy serves.
bool keepOldFile(const std::string &target, std::string &backup, int &error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        backup = target + kSaveSuffix + randomSuffix();
        if (::link(target.c_str(), backup.c_str()) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK && errno != ENOSYS) {
            error = errno;
            return false;
        }
        std::string bytes;
        if (readFile(target, bytes) != ReadResult::Read) {
            error = EIO;
            return false;
        }
        int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            if (errno == EEXIST)
                continue;
            return false;
        }
        bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        error = errno;
        ::close(fd);
        if (!ok)
            ::unlink(backup.c_str());
        return ok;
    }
    error = EEXIST;
    return false;
}

struct Staged {
    std::string path;   // as the caller named it
    std::string target; // the file written (links resolved)
    std::string temp;
    std::string backup; // empty: there was no old file
    bool optional = false;
    std::optional<FileIdentity> identity; // the file the name must still stand for
    FileIdentity written;                 // the temporary, once it is in place
    bool tempGone = false; // renamed, or removed after its rename failed
    bool replaced = false; // the target is now the new file
};
} // namespace

void FileTransaction::setProcessRenameFunction(RenameFunction rename) { g_processRename = std::move(rename); }

void FileTransaction::add(const std::string &path, std::string bytes, bool optional)
{
    for (Item &item : m_items) {
        if (item.path == path) {
            item.bytes = std::move(bytes);
            item.optional = item.optional && optional;
            return;
        }
    }
    m_items.push_back({path, std::move(bytes), optional, {}, SharedFileUse::Usable, {}, {}, {}});
}

void FileTransaction::refuse(const std::string &path, const std::string &reason, bool optional, SharedFileUse refusal)
{
    for (Item &item : m_items) {
        if (item.path == path) {
            item.refusal = reason;
            item.refusalKind = refusal;
            item.optional = item.optional && optional;
            return;
        }
    }
    m_items.push_back({path, {}, optional, reason, refusal, {}, {}, {}});
}

template <typename Change> void FileTransaction::changeItem(const std::string &path, Change change)
{
    for (Item &item : m_items) {
        if (item.path == path)
            change(item);
    }
}

void FileTransaction::keepInside(const std::string &path, const std::string &folder)
{
    changeItem(path, [&](Item &item) { item.keptInside = folder; });
}

void FileTransaction::keepIdentity(const std::string &path, const FileIdentity &read)
{
    changeItem(path, [&](Item &item) { item.identity = read; });
}

void FileTransaction::keepUsersFile(const std::string &path, const std::string &home)
{
    changeItem(path, [&](Item &item) { item.usersHome = home; });
}

FileIdentity FileTransaction::identityWritten(const std::string &path) const
{
    auto found = m_written.find(path);
    return found == m_written.end() ? FileIdentity() : found->second;
}

bool FileTransaction::commit()
{
    m_failure = {};
    m_skipped.clear();
    m_written.clear();
    for (const Item &item : m_items) {
        if (!item.refusal.empty() && !item.optional) {
            m_failure = {item.path, Stage::Create, item.refusal, item.refusalKind};
            return false;
        }
    }
    std::vector<Staged> staged;
    auto discard = [&staged] {
        for (const Staged &s : staged) {
            if (!s.tempGone)
                ::unlink(s.temp.c_str());
            if (!s.backup.empty())
                ::unlink(s.backup.c_str());
        }
    };
    auto fail = [&](const std::string &path, Stage stage, const std::string &reason,
                    SharedFileUse refusal = SharedFileUse::Usable) {
        m_failure = {path, stage, reason, refusal};
        discard();
        return false;
    };
    const mode_t newFileMode = 0666 & ~currentUmask();

    // Stage: every temporary complete and on disk.
    for (const Item &item : m_items) {
        auto skipOrFail = [&](Stage stage, const std::string &reason, SharedFileUse refusal = SharedFileUse::Usable) {
            if (item.optional) {
                m_skipped.push_back(item.path);
                return true;
            }
            return fail(item.path, stage, reason, refusal);
        };
        if (!item.refusal.empty()) {
            m_skipped.push_back(item.path);
            continue;
        }
        Staged s;
        s.path = item.path;
        // A name guarded by its identity is replaced itself, unless it was
        // a link when read.
        s.target = item.identity && !item.identity->link ? item.path : resolvedTarget(item.path);
        s.optional = item.optional;
        s.identity = item.identity;
        if (!item.usersHome.empty()) {
            const SharedFileUse use = usersFileTarget(item.path, item.usersHome, s.target);
            if (use != SharedFileUse::Usable) {
                const char *why = use == SharedFileUse::Outside  ? "it is a link that leads outside the home folder"
                                  : use == SharedFileUse::ReadOnly ? "it is read-only"
                                                                   : "it is not a regular file";
                if (!skipOrFail(Stage::Create, why, use))
                    return false;
                continue;
            }
        }
        // Judged on the file the renames below replace: rename never follows
        // a link, so what was judged here is what is written.
        if (!item.keptInside.empty()) {
            const SharedFileUse use = sharedFileUse(item.keptInside, s.target);
            if (use != SharedFileUse::Usable) {
                if (!skipOrFail(Stage::Create, errorText(use == SharedFileUse::Outside ? EXDEV : EINVAL), use))
                    return false;
                continue;
            }
        }
        removeStaleSaveFiles(s.target);
        struct stat old;
        const bool existed = ::stat(s.target.c_str(), &old) == 0;
        if (existed && !S_ISREG(old.st_mode)) {
            if (!skipOrFail(Stage::Create, errorText(S_ISDIR(old.st_mode) ? EISDIR : EINVAL)))
                return false;
            continue;
        }
        std::string name = s.target + kSaveSuffix + "XXXXXX";
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            if (!skipOrFail(Stage::Create, errorText(errno)))
                return false;
            continue;
        }
        s.temp = name;
        // The temporary takes the old file's mode, owner and group before it
        // takes its place; a folder shared by a group stays usable by all.
        if (existed && ::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither is ours to give: the file becomes the saver's, as any
            // new file of the folder would.
        }
        // After the owner: a change of owner clears the set-id bits.
        ::fchmod(fd, existed ? (old.st_mode & 07777) : newFileMode);
        const bool written = writeAll(fd, item.bytes) && ::fsync(fd) == 0;
        const int writeError = errno;
        struct stat made, atName;
        if (::fstat(fd, &made) == 0)
            s.written = {true, s.identity ? s.identity->link : ::lstat(s.path.c_str(), &atName) == 0 && S_ISLNK(atName.st_mode),
                         static_cast<unsigned long long>(made.st_dev), static_cast<unsigned long long>(made.st_ino)};
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            ::unlink(s.temp.c_str());
            if (!skipOrFail(Stage::Write, errorText(written ? errno : writeError)))
                return false;
            continue;
        }
        if (existed) {
            int error = 0;
            if (!keepOldFile(s.target, s.backup, error)) {
                s.backup.clear();
                ::unlink(s.temp.c_str());
                if (!skipOrFail(Stage::Commit, errorText(error)))
                    return false;
                continue;
            }
        }
        staged.push_back(std::move(s));
    }

    // Still the files that were read: judged as late as can be, before
    // anything is replaced.
    for (const Staged &s : staged) {
        if (!s.identity)
            continue;
        const SharedFileUse use = stillTheFileRead(s.path, *s.identity);
        if (use != SharedFileUse::Usable)
            return fail(s.path, Stage::Commit, errorText(EEXIST), use);
    }

    // Commit: the renames, all or none.
    std::stable_partition(staged.begin(), staged.end(), [this](const Staged &s) { return s.path == m_first; });
    RenameFunction rename = m_rename ? m_rename : g_processRename ? g_processRename : RenameFunction(::rename);
    std::set<std::string> folders;
    for (Staged &s : staged) {
        folders.insert(folderOf(s.target));
        if (rename(s.temp.c_str(), s.target.c_str()) == 0) {
            s.tempGone = s.replaced = true;
            continue;
        }
        const int error = errno;
        if (s.optional) {
            ::unlink(s.temp.c_str());
            s.tempGone = true;
            m_skipped.push_back(s.path);
            continue;
        }
        // Put back what this commit replaced.
        for (Staged &done : staged) {
            if (!done.replaced)
                continue;
            if (done.backup.empty()) {
                ::unlink(done.target.c_str());
            } else if (::rename(done.backup.c_str(), done.target.c_str()) == 0) {
                done.backup.clear();
            }
        }
        fail(s.path, Stage::Commit, errorText(error));
        for (const std::string &folder : folders)
            syncFolder(folder);
        return false;
    }
    for (const Staged &s : staged) {
        if (!s.backup.empty())
            ::unlink(s.backup.c_str());
        if (s.replaced)
            m_written[s.path] = s.written;
    }
    for (const std::string &folder : folders)
        syncFolder(folder);
    return true;
}

bool writeFileAtomically(const std::string &path, const std::string &bytes, FileTransaction::Failure *failure)
{
    FileTransaction t;
    t.add(path, bytes);
    bool ok = t.commit();
    if (!ok && failure)
        *failure = t.failure();
    return ok;
}

ReadResult readFile(const std::string &path, std::string &bytes, size_t maxBytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Refused;
    struct stat st;
    ReadResult result = ReadResult::Read;
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        result = ReadResult::Refused;
    } else if (!S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EFBIG : EINVAL;
        result = ReadResult::Refused;
    } else {
        std::string read;
        read.reserve(static_cast<size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || read.size() + static_cast<size_t>(n) > maxBytes) {
                error = n < 0 ? errno : EFBIG;
                result = ReadResult::Refused;
                break;
            }
            if (n == 0)
                break;
            read.append(buffer, static_cast<size_t>(n));
        }
        if (result == ReadResult::Read)
            bytes = std::move(read);
    }
    ::close(fd);
    errno = error; // why it was refused, for the caller's message
    return result;
}

bool readWholeFile(const std::string &path, std::string &bytes) { return readFile(path, bytes) == ReadResult::Read; }

void removeStaleSaveFiles(const std::string &path, time_t now)
{
    QFileInfo info(QString::fromLocal8Bit(path));
    const QString prefix = info.fileName() + kSaveSuffix;
    QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList({prefix + "??????"}, QDir::Files | QDir::Hidden | QDir::System)) {
        const std::string full = folder.filePath(name).toLocal8Bit().toStdString();
        struct stat st;
        // The status-change time: a link or a rename sets it, so a backup
        // made a moment ago is recent even when its contents are old.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_ctime > kStaleAfterSeconds)
            ::unlink(full.c_str());
    }
}

} // namespace morva
