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

    // Listens at the path, readable and writable by this user only. False
    // when another program answers there, or the path cannot be taken; a
    // socket nobody answers on (left by an editor that ended abnormally) is
    // replaced.
    bool listen(const std::string &path);
    void close();

    // A line longer than this is dropped unanswered.
    static constexpr int kMaxLine = 4096;

private:
    struct Connection;
    void acceptPending();
    void readFrom(int fd);
    void drop(int fd);

    Handler m_handler;
    int m_fd = -1;
    std::string m_path;
    unsigned long m_inode = 0;
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    std::vector<std::unique_ptr<QSocketNotifier>> m_retired;
};

} // namespace morva
