#pragma once
// cpp-httplib's server with its connections held by a watcher of our own.
//
// A connection takes a worker only once it has sent a whole request head (and
// the body it announces): until then, and between the requests of a kept-alive
// connection, one poll() thread watches it, and one that stays idle longer than
// the idle bound is closed. So idle or half-open connections, however many,
// never hold the bounded workers, and a new request is answered at once.
// A worker that is sending an answer keeps going as long as the client takes
// bytes, however slowly and however long the whole answer takes: only a
// client that takes nothing for the write stall limit loses its connection.
//
// The watcher also reads the request line before the library does, so a path
// can be answered with a TCP reset (no status, no body), a fault no request
// handler can produce.
#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace wn::devserver {

class DevHttpServer : public httplib::Server {
  public:
    struct Limits {
        int idleMs = 5000;        // a connection may wait this long for its next request (head and body)
        int ioTimeoutMs = 5000;   // a worker's read that gets nothing for this long fails
        int writeStallMs = 30000; // a worker's write fails once the client took nothing for this long
        int workers = 32;         // requests answered at once
        int requestsPerConnection = 100;
    };

    DevHttpServer();
    ~DevHttpServer() override;

    // Starts the watcher and the workers; before listening. Once.
    void startConnections(Limits limits);
    // Closes every held connection, lets the answering workers finish and
    // joins them; after stop() has ended the listening.
    void stopConnections();

    // After binding: lets the kernel queue as many new connections as it
    // allows, so a burst of them (a page's dozens of fetches, or many idle
    // ones) is not held back by the library's queue of five.
    void widenAcceptQueue();

    // Connections held now, waiting for a request or being answered (tests).
    std::size_t openConnections() const;

    // Answers the one request `stream` holds, as a worker does, and reports
    // whether the connection may carry another (tests and fuzzing use a
    // stream over memory).
    bool answer(httplib::Stream& stream, bool lastOnConnection, bool& closed);
    // The bytes a connection that sent `request` gets back for its first
    // request, and then is closed: empty while the request is not whole, or
    // when its path resets the connection.
    std::string answer(std::string_view request);

    // Called with the path of each request (query removed); true resets the
    // connection instead of answering. Runs on a worker.
    std::function<bool(const std::string& path)> shouldReset;

  private:
    bool process_and_close_socket(::socket_t sock) override;

    struct Connections;
    std::unique_ptr<Connections> connections_;
};

} // namespace wn::devserver
