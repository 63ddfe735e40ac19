/*
 * Polls for an flock on the file a path names and keeps it in an open descriptor until
 * destruction. Each attempt opens the path anew, so a file renamed into place meanwhile is the one
 * locked next. Every failure leaves the descriptor at -1, which locked() reports.
 */
#include "file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace morva {

ExclusiveFileLock::ExclusiveFileLock(const std::string &path, int waitMilliseconds)
{
    const int pollMilliseconds = 20;
    // A wait of 0 still makes one attempt; 10000 ms allows 501 tries at a held lock.
    for (int waited = 0; waited <= waitMilliseconds;) {
        // O_NONBLOCK keeps the open from waiting for a writer on a FIFO, which the type check
        // below then turns away.
        const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        int fd = ::open(path.c_str(), flags);
        if (fd < 0 && errno == ENOENT) {
            // Never through a link: one that dangles would create its target.
            fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
            if (fd < 0 && errno == EEXIST)
                fd = ::open(path.c_str(), flags); // another writer made it first
        }
        if (fd < 0)
            return;
        struct stat held, named;
        if (::fstat(fd, &held) != 0 || !(S_ISREG(held.st_mode) || S_ISDIR(held.st_mode))) {
            ::close(fd);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::stat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
                m_fd = fd;
                return;
            }
            ::close(fd); // replaced while we waited: lock the new file
            continue;
        }
        ::close(fd);
        if (errno != EWOULDBLOCK)
            return;
        struct timespec pause = {0, pollMilliseconds * 1000000L};
        ::nanosleep(&pause, nullptr);
        waited += pollMilliseconds;
    }
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

} // namespace morva
