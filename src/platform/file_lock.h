#pragma once
// An advisory lock (flock) on a file that several programs read, merge and
// replace: taken, the file is read anew, changed and renamed into place,
// then released. Replacing the file replaces the locked inode, so taking the
// lock checks that the path still names the locked file and tries again if
// not. A file that does not exist yet is created, empty, and locked like any
// other: two first writers would otherwise both read nothing and the later
// rename would drop what the earlier one wrote. A folder is locked as it is
// (never made): for files that must not be made empty to be locked (the
// XKB folder's layout list, ~/.XCompose), their folder is. Where the file
// cannot be opened or another holder keeps it too long, the lock is not
// taken and the caller goes on without it; its write then fails or wins as
// it would have.
#include <string>

namespace morva {

class ExclusiveFileLock {
public:
    explicit ExclusiveFileLock(const std::string &path, int waitMilliseconds = 10000);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;
    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace morva
