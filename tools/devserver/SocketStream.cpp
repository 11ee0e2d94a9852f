#include "tools/devserver/SocketStream.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace wn::devserver {

namespace {

// An address of another family leaves port as it was and sets ip to an empty string.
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
    // A timeout (0) and a failed poll (-1) both count as not ready. An error or hang-up on the
    // socket makes poll return 1, which leaves it to the following recv or send to report it.
    return r > 0;
}

bool SocketStream::is_readable() const {
    return consumed_ < pending_.size() || waitFor(POLLIN, readTimeoutMs_);
}

std::optional<int> SocketStream::unsentBytes() const {
    int queued = 0;
    if (::ioctl(fd_, SIOCOUTQ, &queued) != 0) return std::nullopt;
    return queued;
}

// A socket with a large send buffer reports room only once a good part of it
// has drained, which on a slow link takes longer than any sensible limit. So
// the wait goes in short slices, and what counts as progress is the queue of
// bytes the peer has not yet taken getting shorter: a client that reads
// slowly keeps its connection however long the transfer takes, one that takes
// nothing for the stall limit loses it.
bool SocketStream::waitWritable() const {
    using Clock = std::chrono::steady_clock;
    constexpr int sliceMs = 200;
    std::optional<int> queued = unsentBytes();
    Clock::time_point lastProgress = Clock::now();
    while (true) {
        if (waitFor(POLLOUT, std::min(sliceMs, std::max(writeStallMs_, 1)))) return true;
        const Clock::time_point now = Clock::now();
        const std::optional<int> left = unsentBytes();
        if (left && queued && *left < *queued) lastProgress = now;
        queued = left;
        if (now - lastProgress >= std::chrono::milliseconds(writeStallMs_)) return false;
    }
}

bool SocketStream::is_writable() const {
    return waitWritable();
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
    while (true) {
        // Never blocking in send() itself: the wait is waitWritable's, with its
        // progress rule. MSG_NOSIGNAL: a client that hung up must not kill the
        // server with SIGPIPE.
        const ssize_t n = ::send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (!waitWritable()) return -1;
    }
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
