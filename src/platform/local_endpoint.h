#pragma once
// A local stream socket on which other programs of the suite send the
// editor one-line messages and read a one-line answer to each. It speaks
// what Qt's QLocalSocket speaks (a Unix-domain stream socket at a path), on
// QtCore alone, so the editor does not load the network library to start.
#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace morva {

class LocalEndpoint {
public:
    // Answers one message line (trimmed); an empty answer sends nothing.
    using Handler = std::function<QByteArray(const QByteArray &line)>;

    explicit LocalEndpoint(Handler handler);
    ~LocalEndpoint();
    LocalEndpoint(const LocalEndpoint &) = delete;
    LocalEndpoint &operator=(const LocalEndpoint &) = delete;

    // Where a name without "/" lives: the temporary directory, as QLocalServer
    // and QLocalSocket place it.
    static std::string pathForName(const std::string &name);
    // The editor's own path: "<name>" in $XDG_RUNTIME_DIR when that is a
    // folder of this user's that only this user can enter, otherwise
    // "<name>" in the folder "morva-runtime-<uid>" of the temporary
    // directory, which listen makes private to this user. A socket right in
    // the temporary directory could be bound first by another user, and
    // the suite's programs would talk to that one.
    static std::string defaultPath(const std::string &name);

    // Listens at the path, readable and writable by this user only. False
    // when another program answers there, or the path cannot be taken; a
    // socket nobody answers on (left by an editor that ended abnormally) is
    // replaced. A missing folder is made, open to this user only. The
    // folder must be a folder, not a link, owned by this user or the system
    // and, where others may write in it, sticky (as the temporary directory
    // is); a file at the path that another user owns is left alone. Either
    // way another user could take the socket's place.
    bool listen(const std::string &path);
    void close();

    // A line longer than this is dropped unanswered.
    static constexpr int kMaxLine = 4096;
    // With this many connections open a new one closes the one that has
    // been silent longest, so one peer holding every connection cannot shut
    // out the others; a connection that sends nothing for the idle time is
    // closed.
    static constexpr size_t kMaxConnections = 32;
    // Bytes read from one connection in one turn of the event loop: a peer
    // that sends without pause does not hold up the editor or other peers.
    static constexpr qsizetype kMaxReadPerTurn = 64 * 1024;
    // Answers a peer leaves unread beyond this close its connection.
    static constexpr qsizetype kMaxUnsentAnswers = 1024 * 1024;
    void setIdleTimeout(int milliseconds) { m_idleMilliseconds = milliseconds; }
    size_t connectionCount() const { return m_connections.size(); }
    // Accepting pauses for a moment when the process has no descriptor
    // left, rather than being woken again at once by the same connection.
    bool acceptPaused() const { return m_acceptPaused; }

private:
    struct Connection;
    void acceptPending();
    void readFrom(int fd);
    void drop(int fd);
    void dropIdle();
    void dropLongestSilent();
    bool sendAnswers(int fd);
    void pauseAccepting();

    Handler m_handler;
    int m_fd = -1;
    std::string m_path;
    unsigned long m_inode = 0;
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    std::vector<std::unique_ptr<QSocketNotifier>> m_retired;
    std::unique_ptr<QTimer> m_idleTimer;
    int m_idleMilliseconds = 30000;
    bool m_acceptPaused = false;
};

} // namespace morva
