/*
 * Connects to a Unix-domain stream socket, sends one line and, when the caller passes a string for
 * it, reads one line back. The socket is non-blocking, so a step that cannot proceed waits in
 * poll, and all the waits share one deadline fixed on entry. A failure or timeout at any step
 * returns false, and the descriptor's wrapper closes it on return.
 */
#include "local_notice.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace morva {

namespace {

struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Waits for the events until the deadline; false on a timeout or an error.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Worked out again on each pass, so a signal that interrupts poll does not lengthen the
        // wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        // A hang-up counts as ready, so that the caller's next recv can take what is left or see
        // the end of the stream.
        return n > 0 && (p.revents & (events | POLLHUP)) != 0;
    }
}

} // namespace

bool sendLocalLine(const std::string &path, const std::string &line, int timeoutMs, std::string *answer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // Non-blocking throughout, so that a peer that never accepts or never
    // answers cannot hold the editor.
    Fd s{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (s.fd < 0)
        return false;
    if (::connect(s.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return false;
        if (!waitFor(s.fd, POLLOUT, deadline))
            return false;
        // A socket also turns writable when its connection attempt fails, so the pending error has
        // to be read too.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }
    const std::string message = line + "\n";
    size_t sent = 0;
    while (sent < message.size()) {
        ssize_t n = ::send(s.fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(s.fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    // True here means the kernel took every byte, not that the peer has read them.
    if (!answer)
        return true;
    std::string received;
    for (;;) {
        if (!waitFor(s.fd, POLLIN, deadline))
            return false;
        char buffer[256];
        ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            received.append(buffer, static_cast<size_t>(n));
            if (size_t nl = received.find('\n'); nl != std::string::npos) {
                *answer = received.substr(0, nl);
                return true;
            }
            // Gives up on a peer that keeps sending without a newline, which bounds the memory
            // used.
            if (received.size() > 4096)
                return false;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        } else {
            return false; // closed without an answer
        }
    }
}

} // namespace morva
