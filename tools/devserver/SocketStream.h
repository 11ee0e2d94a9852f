#pragma once
// A plain TCP connection as cpp-httplib's Stream, so the development server can
// look at a connection before handing it to the library (see DevHttpServer).
// Bytes already read from the connection come first, then the socket's.
#include <httplib.h>

#include <optional>
#include <string>

namespace wn::devserver {

class SocketStream final : public httplib::Stream {
  public:
    // A read waits at most `readTimeoutMs` for data; a write fails once the
    // peer has taken nothing for `writeStallMs` (see waitWritable).
    SocketStream(int fd, int readTimeoutMs, int writeStallMs, std::string alreadyRead = {})
        : fd_(fd), readTimeoutMs_(readTimeoutMs), writeStallMs_(writeStallMs),
          pending_(std::move(alreadyRead)) {}

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    ::socket_t socket() const override { return fd_; }

    // What was read ahead and not consumed (the start of a next request).
    std::string takeUnread() {
        std::string rest = pending_.substr(consumed_);
        pending_.clear();
        consumed_ = 0;
        return rest;
    }

  private:
    bool waitFor(short events, int timeoutMs) const;
    bool waitWritable() const;
    // Bytes sent and not yet acknowledged by the peer; nullopt where the socket cannot tell.
    std::optional<int> unsentBytes() const;

    int fd_;
    int readTimeoutMs_;
    int writeStallMs_;
    std::string pending_;
    std::size_t consumed_ = 0;
};

} // namespace wn::devserver
