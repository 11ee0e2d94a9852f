#pragma once
// cpp-httplib's server with one addition: it reads the request line of each
// connection before the library does, so a path can be answered with a TCP
// reset (no status, no body), a fault no request handler can produce. Each
// connection carries one request; the answer says "Connection: close".
#include <httplib.h>

#include <functional>
#include <string>

namespace wn::devserver {

class DevHttpServer : public httplib::Server {
  public:
    // Called with the path of each request (query removed); true resets the
    // connection instead of answering. Runs on the connection's thread.
    std::function<bool(const std::string& path)> shouldReset;

  private:
    bool process_and_close_socket(::socket_t sock) override;
};

} // namespace wn::devserver
