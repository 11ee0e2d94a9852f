#pragma once
// A real HTTP server on 127.0.0.1 and an ephemeral port, run by the test or
// benchmark that needs it. /hold waits until the test releases it, so "slow
// server" cases never depend on how fast the machine is; /slow/MS answers after
// MS milliseconds (or at release).
#include <httplib.h>

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace wn::test {

class LoopbackServer {
  public:
    LoopbackServer() {
        // The server answering a client that already hung up must not kill the test.
        std::signal(SIGPIPE, SIG_IGN);
        // Held requests each occupy a server thread; keep-alive would pin more.
        server_.new_task_queue = [] { return new httplib::ThreadPool(72); };
        server_.set_keep_alive_max_count(1);
        addRoutes();
        // The library listens with a backlog of 5; a burst of connections beyond it would
        // wait a second for SYN retries. Catch the socket and widen the queue.
        int listenFd = -1;
        server_.set_socket_options([&listenFd](int fd) {
            httplib::default_socket_options(fd);
            listenFd = fd;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (listenFd >= 0) ::listen(listenFd, 256);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        release();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    httplib::Server& server() { return server_; }

    // How many times a path was requested.
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    // Requests now waiting in /hold.
    int held() {
        std::lock_guard lock(mutex_);
        return held_;
    }
    // Waits (with a generous watchdog) until n requests are being held.
    bool waitHeld(int n, std::chrono::seconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return held_ >= n; });
    }
    // Lets every held request answer, now and from now on.
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    // The 256 byte values in order: a body that is not text.
    static std::string allBytes() {
        std::string s;
        for (int i = 0; i < 256; ++i)
            s.push_back(char(i));
        return s;
    }

  private:
    void count(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
    }

    void hold(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait_for(lock, limit, [&] { return released_; });
        --held_;
    }

    void addRoutes() {
        using httplib::Request;
        using httplib::Response;
        server_.Get("/text", [this](const Request& q, Response& r) {
            count(q);
            r.set_content("hello from the nest", "text/plain");
        });
        server_.Get("/bytes", [this](const Request& q, Response& r) {
            count(q);
            r.set_content(allBytes(), "application/octet-stream");
        });
        server_.Get("/ua", [this](const Request& q, Response& r) {
            count(q);
            r.set_content(q.get_header_value("User-Agent"), "text/plain");
        });
        server_.Get(R"(/echo/(\d+))", [this](const Request& q, Response& r) {
            count(q);
            r.set_content("echo " + std::string(q.matches[1]), "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [this](const Request& q, Response& r) {
            count(q);
            r.status = std::stoi(q.matches[1]);
            if (r.status != 204) r.set_content("status body", "text/plain");
        });
        // n bytes with a Content-Length, so libcurl knows the size up front.
        server_.Get(R"(/sized/(\d+))", [this](const Request& q, Response& r) {
            count(q);
            r.set_content(std::string(std::stoul(q.matches[1]), 'x'), "application/octet-stream");
        });
        // n bytes in chunks and without a length: only the running total can tell.
        server_.Get(R"(/chunked/(\d+))", [this](const Request& q, Response& r) {
            count(q);
            const size_t total = std::stoul(q.matches[1]);
            r.set_chunked_content_provider(
                "application/octet-stream",
                [total, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                    if (sent >= total) {
                        sink.done();
                        return true;
                    }
                    const size_t n = std::min<size_t>(4096, total - sent);
                    std::string chunk(n, 'y');
                    sent += n;
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        server_.Get("/redirect", [this](const Request& q, Response& r) {
            count(q);
            r.set_redirect(q.get_param_value("to"));
        });
        server_.Get("/loop", [this](const Request& q, Response& r) {
            count(q);
            r.set_redirect("/loop");
        });
        server_.Get("/hold", [this](const Request& q, Response& r) {
            count(q);
            hold(std::chrono::seconds(60));
            r.set_content("held", "text/plain");
        });
        // Answers after the given milliseconds, or sooner when released.
        server_.Get(R"(/slow/(\d+))", [this](const Request& q, Response& r) {
            count(q);
            hold(std::chrono::milliseconds(std::stol(q.matches[1])));
            r.set_content("slow", "text/plain");
        });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, int> hits_;
    int held_ = 0;
    bool released_ = false;
};

// A TCP port that never speaks: listening, it records whether anyone connected;
// not listening, connections to it are refused.
class SilentPort {
  public:
    explicit SilentPort(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (listening) ::listen(fd_, 8);
    }
    ~SilentPort() { ::close(fd_); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    int port() const { return port_; }
    // True when a connection reached the port since it opened.
    bool wasContacted() {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return false;
        ::close(c);
        return true;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace wn::test
