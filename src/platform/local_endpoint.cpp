#include "local_endpoint.h"

#include "line_splitter.h"
#include "paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace morva {

struct LocalEndpoint::Connection {
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QSocketNotifier> writable; // while answers wait to be sent
    LineSplitter lines{kMaxLine};
    QByteArray outgoing;
    QElapsedTimer idle;    // since the last bytes arrived
};

namespace {

bool socketAddress(const std::string &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// True when a program accepts connections at the path (or would, when its
// queue empties).
// A folder in which no other user can put a socket of their own in place of
// ours: made (0700) when missing.
bool folderIsSafe(const std::string &folder)
{
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}

bool someoneAnswers(const sockaddr_un &address)
{
    int fd = newSocket();
    if (fd < 0)
        return false;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    bool answers = rc == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return answers;
}

// Sends what the socket takes now; the rest stays in "bytes". False when
// the connection failed.
bool sendSome(int fd, QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0)
            return false;
        done += n;
    }
    bytes.remove(0, done);
    return true;
}

} // namespace

namespace {
constexpr int kAcceptPauseMilliseconds = 1000;
}

LocalEndpoint::LocalEndpoint(Handler handler) : m_handler(std::move(handler)) {}

LocalEndpoint::~LocalEndpoint() { close(); }

std::string LocalEndpoint::pathForName(const std::string &name)
{
    if (name.find('/') != std::string::npos)
        return name;
    return QDir::tempPath().toStdString() + "/" + name;
}

std::string LocalEndpoint::defaultPath(const std::string &name)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (!runtime.isEmpty() && runtime.startsWith('/') && ::lstat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0)
        return runtime.toStdString() + "/" + name;
    return QDir::tempPath().toStdString() + "/morva-runtime-" + std::to_string(::geteuid()) + "/" + name;
}

bool LocalEndpoint::listen(const std::string &path)
{
    close();
    sockaddr_un address;
    if (!socketAddress(path, address))
        return false;
    if (!folderIsSafe(folderOf(path)))
        return false;
    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0) {
        // Only a socket of ours that nobody answers on is ours to replace;
        // any other file at the path is left alone.
        if (!S_ISSOCK(existing.st_mode) || existing.st_uid != ::geteuid() || someoneAnswers(address))
            return false;
    }

    // Bind in a private directory and rename into place, so the socket is
    // never reachable before it is restricted to this user.
    std::string scratch = folderOf(path) + "/.morva-endpoint-XXXXXX";
    std::vector<char> scratchName(scratch.begin(), scratch.end());
    scratchName.push_back('\0');
    if (!::mkdtemp(scratchName.data()))
        return false;
    std::string scratchDir(scratchName.data());
    std::string bound = scratchDir + "/socket";
    sockaddr_un boundAddress;
    int fd = newSocket();
    bool ok = fd >= 0 && socketAddress(bound, boundAddress)
              && ::bind(fd, reinterpret_cast<const sockaddr *>(&boundAddress), sizeof boundAddress) == 0
              && ::chmod(bound.c_str(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 16) == 0
              && ::rename(bound.c_str(), path.c_str()) == 0;
    ::unlink(bound.c_str());
    ::rmdir(scratchDir.c_str());
    struct stat placed;
    if (!ok || ::lstat(path.c_str(), &placed) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_inode = placed.st_ino;
    m_acceptNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_acceptNotifier.get(), &QSocketNotifier::activated, [this] { acceptPending(); });
    return true;
}

void LocalEndpoint::close()
{
    m_idleTimer.reset();
    m_acceptPaused = false;
    m_retired.clear();
    while (!m_connections.empty())
        drop(m_connections.begin()->first);
    m_retired.clear();
    if (m_fd < 0)
        return;
    m_acceptNotifier.reset();
    ::close(m_fd);
    m_fd = -1;
    // Remove the socket only while it is still the one this endpoint made.
    struct stat placed;
    if (::lstat(m_path.c_str(), &placed) == 0 && placed.st_ino == m_inode)
        ::unlink(m_path.c_str());
    m_path.clear();
}

void LocalEndpoint::acceptPending()
{
    m_retired.clear();
    for (;;) {
        int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                pauseAccepting(); // the connection waits in the queue
            break;
        }
        if (m_connections.size() >= kMaxConnections)
            dropLongestSilent(); // its peer sees its connection closed
        auto connection = std::make_unique<Connection>();
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connection->idle.start();
        QObject::connect(connection->notifier.get(), &QSocketNotifier::activated, [this, fd] { readFrom(fd); });
        m_connections[fd] = std::move(connection);
    }
    if (m_connections.empty())
        return;
    if (!m_idleTimer) {
        m_idleTimer = std::make_unique<QTimer>();
        QObject::connect(m_idleTimer.get(), &QTimer::timeout, [this] { dropIdle(); });
    }
    if (!m_idleTimer->isActive())
        m_idleTimer->start(std::max(10, m_idleMilliseconds / 4));
}

void LocalEndpoint::pauseAccepting()
{
    if (m_acceptPaused || !m_acceptNotifier)
        return;
    m_acceptPaused = true;
    m_acceptNotifier->setEnabled(false);
    QTimer::singleShot(kAcceptPauseMilliseconds, m_acceptNotifier.get(), [this] {
        m_acceptPaused = false;
        m_acceptNotifier->setEnabled(true);
        acceptPending();
    });
}

void LocalEndpoint::dropIdle()
{
    std::vector<int> idle;
    for (const auto &[fd, connection] : m_connections) {
        if (connection->idle.elapsed() >= m_idleMilliseconds)
            idle.push_back(fd);
    }
    for (int fd : idle)
        drop(fd);
    if (m_connections.empty())
        m_idleTimer->stop();
}

void LocalEndpoint::dropLongestSilent()
{
    auto longest = m_connections.end();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (longest == m_connections.end() || it->second->idle.elapsed() > longest->second->idle.elapsed())
            longest = it;
    }
    if (longest != m_connections.end())
        drop(longest->first);
}

void LocalEndpoint::readFrom(int fd)
{
    m_retired.clear();
    auto found = m_connections.find(fd);
    if (found == m_connections.end())
        return;
    Connection &c = *found->second;
    char chunk[1024];
    // What is left waits for the next turn: the notifier fires again while
    // the socket holds bytes.
    for (qsizetype taken = 0; taken < kMaxReadPerTurn;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            drop(fd); // the peer closed, or the connection failed
            return;
        }
        taken += n;
        c.idle.restart();
        c.lines.feed(chunk, n, [this, &c](const QByteArray &line) {
            QByteArray answer = m_handler(line);
            if (!answer.isEmpty())
                c.outgoing += answer + '\n';
        });
        // The answers of a whole read go out together: many small sends
        // would fill the socket's buffer long before its bytes do.
        if (!c.outgoing.isEmpty() && !sendAnswers(fd))
            return;
    }
}

bool LocalEndpoint::sendAnswers(int fd)
{
    Connection &c = *m_connections.at(fd);
    if (!sendSome(fd, c.outgoing) || c.outgoing.size() > kMaxUnsentAnswers) {
        drop(fd); // failed, or a peer that does not read its answers
        return false;
    }
    if (c.outgoing.isEmpty()) {
        if (c.writable)
            c.writable->setEnabled(false);
        return true;
    }
    if (!c.writable) {
        c.writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        QObject::connect(c.writable.get(), &QSocketNotifier::activated, [this, fd] {
            m_retired.clear();
            if (m_connections.count(fd))
                sendAnswers(fd);
        });
    }
    c.writable->setEnabled(true);
    return true;
}

void LocalEndpoint::drop(int fd)
{
    auto found = m_connections.find(fd);
    if (found == m_connections.end())
        return;
    // The notifier may be the one whose signal is running: it is disabled
    // now and deleted on the next call.
    found->second->notifier->setEnabled(false);
    m_retired.push_back(std::move(found->second->notifier));
    if (found->second->writable) {
        found->second->writable->setEnabled(false);
        m_retired.push_back(std::move(found->second->writable));
    }
    m_connections.erase(found);
    ::close(fd);
}

} // namespace morva
