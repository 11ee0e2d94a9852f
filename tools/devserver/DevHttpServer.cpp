#include "tools/devserver/DevHttpServer.h"

#include "tools/devserver/SocketStream.h"

#include <cerrno>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace wn::devserver {

namespace {

constexpr int ioTimeoutMs = 5000;

// The target of the request line ("GET /a/b?c HTTP/1.1") without its query,
// read without consuming anything; empty when none arrives in time.
std::string peekRequestPath(int fd) {
    char buf[4096];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(ioTimeoutMs);
    while (std::chrono::steady_clock::now() < giveUp) {
        ssize_t n = ::recv(fd, buf, sizeof buf, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0) return {};
        if (n > 0) {
            std::string_view head(buf, size_t(n));
            size_t eol = head.find("\r\n");
            if (eol != std::string_view::npos || size_t(n) == sizeof buf) {
                std::string_view line = head.substr(0, eol);
                size_t a = line.find(' ');
                if (a == std::string_view::npos) return {};
                size_t b = line.find(' ', a + 1);
                std::string_view target =
                    line.substr(a + 1, b == std::string_view::npos ? line.npos : b - a - 1);
                return std::string(target.substr(0, target.find('?')));
            }
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return {};
        }
        // The request line normally comes in the first packet; poll() would not
        // wait here, since peeked data still counts as readable.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

} // namespace

bool DevHttpServer::process_and_close_socket(::socket_t sock) {
    if (shouldReset) {
        std::string path = peekRequestPath(sock);
        if (!path.empty() && shouldReset(path)) {
            // A zero linger makes close() send RST instead of FIN.
            linger hard{1, 0};
            ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(sock);
            return true;
        }
    }
    SocketStream stream(sock, ioTimeoutMs, ioTimeoutMs);
    bool closed = false;
    bool ok = process_request(stream, /*close_connection=*/true, closed, nullptr);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

} // namespace wn::devserver
