#pragma once
// A plain TCP connection as cpp-httplib's Stream, so the development server can
// look at a connection before handing it to the library (see DevHttpServer).
#include <httplib.h>

namespace wn::devserver {

class SocketStream final : public httplib::Stream {
  public:
    SocketStream(int fd, int readTimeoutMs, int writeTimeoutMs)
        : fd_(fd), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    ::socket_t socket() const override { return fd_; }

  private:
    bool waitFor(short events, int timeoutMs) const;

    int fd_;
    int readTimeoutMs_;
    int writeTimeoutMs_;
};

} // namespace wn::devserver
