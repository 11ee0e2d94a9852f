#include "tools/devserver/SocketStream.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace wn::devserver {

namespace {

void describe(const sockaddr_storage& addr, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        auto& a = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}

} // namespace

bool SocketStream::waitFor(short events, int timeoutMs) const {
    pollfd p{fd_, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

bool SocketStream::is_readable() const {
    return consumed_ < pending_.size() || waitFor(POLLIN, readTimeoutMs_);
}

bool SocketStream::is_writable() const {
    return waitFor(POLLOUT, writeTimeoutMs_);
}

ssize_t SocketStream::read(char* ptr, size_t size) {
    if (consumed_ < pending_.size()) {
        const size_t n = std::min(size, pending_.size() - consumed_);
        std::memcpy(ptr, pending_.data() + consumed_, n);
        consumed_ += n;
        return ssize_t(n);
    }
    if (!is_readable()) return -1;
    ssize_t n;
    do {
        n = ::recv(fd_, ptr, size, 0);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t SocketStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
        // MSG_NOSIGNAL: a client that hung up must not kill the server with SIGPIPE.
        n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

void SocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) describe(addr, ip, port);
}

void SocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) describe(addr, ip, port);
}

} // namespace wn::devserver
