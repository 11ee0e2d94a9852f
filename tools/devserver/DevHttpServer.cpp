/*
 * Answers HTTP requests through cpp-httplib while keeping the sockets in its own hands. An
 * accepted socket goes through process_and_close_socket to hold(), the watcher thread gathers
 * bytes until RequestHead::scan finds a whole request, and a worker serves it and gives a
 * kept-alive socket back to hold(). One mutex guards the two hand-over queues, the stop flag and
 * the count of open connections. The watcher and the workers must be started before sockets are
 * accepted.
 */
#include "tools/devserver/DevHttpServer.h"

#include "tools/devserver/RequestHead.h"
#include "tools/devserver/SocketStream.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace wn::devserver {

namespace {

using Clock = std::chrono::steady_clock;

// The library hands each accepted connection to its task queue; ours takes it
// at once on the accepting thread, since all that happens is a hand-over to
// the watcher.
class HandOverAtOnce final : public httplib::TaskQueue {
  public:
    void enqueue(std::function<void()> fn) override { fn(); }
    // Nothing is ever queued, so there is nothing to drain or join.
    void shutdown() override {}
};

void closeConnection(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

void resetConnection(int fd) {
    // A zero linger makes close() send RST instead of FIN.
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

constexpr std::string_view headTooLarge = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                          "Connection: close\r\nContent-Length: 0\r\n\r\n";

// A connection over memory: reads the given bytes, keeps what is written.
class MemoryStream final : public httplib::Stream {
  public:
    explicit MemoryStream(std::string_view in) : in_(in) {}
    bool is_readable() const override { return at_ < in_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // Past the last byte n is 0, the usual end-of-stream result of a read.
        const size_t n = std::min(size, in_.size() - at_);
        std::copy_n(in_.data() + at_, n, ptr);
        at_ += n;
        return ssize_t(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        return ssize_t(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 1;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    ::socket_t socket() const override { return INVALID_SOCKET; }
    const std::string& written() const { return out_; }

  private:
    std::string_view in_;
    size_t at_ = 0;
    std::string out_;
};

} // namespace

// A connection sits in one place at a time: handedIn, the watcher's own list, ready, or the worker
// serving it. Whoever holds it must pass it on or close it, and closing a counted one takes it off
// `open`.
struct DevHttpServer::Connections {
    DevHttpServer& server;
    Limits limits;

    // A connection the watcher waits on: what it has sent so far of its next request.
    struct Waiting {
        int fd;
        std::string bytes;
        int served; // requests answered on it before
        // Set by hold() and not moved when bytes arrive, so a client that trickles its request
        // still runs out of time. Each return from a worker starts a new one.
        Clock::time_point deadline;
        bool peerDone = false; // the client will send nothing more
    };
    // A connection with a whole request, for a worker.
    struct Ready {
        int fd;
        std::string bytes;
        RequestHead head;
        int served;
    };

    mutable std::mutex mutex;
    std::condition_variable readyToServe;
    std::vector<Waiting> handedIn; // not yet seen by the watcher
    std::deque<Ready> ready;
    bool stopping = false;
    std::size_t open = 0;

    int wakePipe[2] = {-1, -1};
    std::thread watcher;
    std::vector<std::thread> workers;

    explicit Connections(DevHttpServer& s) : server(s) {}

    void start(Limits l) {
        limits = l;
        // Non-blocking at both ends, so the watcher can drain the pipe until it is empty and a
        // wake-up never blocks its sender. If no pipe can be made, the watcher falls back to short
        // sleeps.
        if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
        watcher = std::thread([this] { watch(); });
        for (int i = 0; i < std::max(1, limits.workers); ++i)
            workers.emplace_back([this] { work(); });
    }

    // The flag is set under the mutex so that no worker can miss the notify between testing its
    // condition and falling asleep. The joins happen with the mutex free, because the threads need
    // it on their way out. Only afterwards are the leftovers in both queues closed, when no thread
    // can move them any more. A second call returns at the flag.
    void stop() {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            stopping = true;
        }
        wakeWatcher();
        readyToServe.notify_all();
        if (watcher.joinable()) watcher.join();
        for (auto& w : workers)
            w.join();
        workers.clear();
        std::lock_guard lock(mutex);
        for (Waiting& c : handedIn)
            closeConnection(c.fd);
        for (Ready& r : ready)
            closeConnection(r.fd);
        open -= handedIn.size() + ready.size();
        handedIn.clear();
        ready.clear();
        for (int& fd : wakePipe)
            if (fd >= 0) ::close(std::exchange(fd, -1));
    }

    bool isStopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }

    void wakeWatcher() {
        if (wakePipe[1] < 0) return;
        const char one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &one, 1); // a full pipe wakes it as well
    }

    // Gives the watcher a connection waiting for its next request; `bytes` is
    // what was already read of it.
    void hold(int fd, std::string bytes, int served, bool fresh) {
        {
            std::lock_guard lock(mutex);
            // After the stop nobody would collect the socket, so it is closed here. A fresh one
            // was not counted yet; one coming back from a worker was.
            if (stopping) {
                if (!fresh) --open;
                closeConnection(fd);
                return;
            }
            if (fresh) ++open;
            handedIn.push_back(
                {fd, std::move(bytes), served, Clock::now() + std::chrono::milliseconds(limits.idleMs)});
        }
        // The watcher may be asleep in poll() with no timeout and would not notice the new entry
        // by itself.
        wakeWatcher();
    }

    void closeHeld(int fd) {
        closeConnection(fd);
        std::lock_guard lock(mutex);
        --open;
    }

    // What becomes of a waiting connection after new bytes: true when it left
    // the watcher (to a worker, or closed).
    bool settle(Waiting& c) {
        const RequestHead head = RequestHead::scan(c.bytes);
        if (head.state == RequestHead::State::Complete) {
            {
                std::lock_guard lock(mutex);
                ready.push_back({c.fd, std::move(c.bytes), head, c.served});
            }
            readyToServe.notify_one();
            return true;
        }
        if (head.state == RequestHead::State::TooLarge) {
            // The watcher looks after all waiting connections, so it must not block on one that
            // does not read: the answer is sent if it fits and dropped otherwise. MSG_NOSIGNAL
            // turns a broken pipe into an error return.
            [[maybe_unused]] ssize_t n =
                ::send(c.fd, headTooLarge.data(), headTooLarge.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            closeHeld(c.fd);
            return true;
        }
        // Tested after Complete, so a client that sends a whole request and then closes its
        // sending side still gets an answer.
        if (c.peerDone) {
            closeHeld(c.fd);
            return true;
        }
        return false;
    }

    // Takes what the connection has sent without waiting.
    void readAvailable(Waiting& c) {
        // Bounds the memory one waiting connection can take; bytes beyond the cap stay in the
        // kernel's buffer.
        const std::size_t cap = RequestHead::maxHeadBytes + RequestHead::maxWaitedBodyBytes;
        char buf[16384];
        while (c.bytes.size() < cap) {
            const ssize_t n = ::recv(c.fd, buf, std::min(sizeof buf, cap - c.bytes.size()), MSG_DONTWAIT);
            if (n > 0) {
                c.bytes.append(buf, std::size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Zero is the client's orderly end, and EAGAIN only means nothing more for now. Other
            // errors count as an end too.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) c.peerDone = true;
            break;
        }
    }

    // Each round collects new connections, drops overdue ones, sleeps until there is something to
    // do and reads what came. `waiting` belongs to this thread alone and needs no lock.
    void watch() {
        std::vector<Waiting> waiting;
        std::vector<pollfd> polled;
        while (true) {
            std::vector<Waiting> arrived;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                arrived.swap(handedIn);
            }
            // A kept-alive connection may come back with its next request already read.
            for (Waiting& c : arrived)
                if (!settle(c)) waiting.push_back(std::move(c));

            const Clock::time_point now = Clock::now();
            std::erase_if(waiting, [&](Waiting& c) {
                if (c.deadline > now) return false;
                closeHeld(c.fd); // idle too long
                return true;
            });

            // Slot 0 is the wake pipe and slot i + 1 belongs to waiting[i], so `waiting` must not
            // change before the read loop below is done. poll() ignores a negative descriptor.
            polled.assign(1, pollfd{wakePipe[0], POLLIN, 0});
            Clock::time_point next = Clock::time_point::max();
            for (const Waiting& c : waiting) {
                polled.push_back(pollfd{c.fd, POLLIN, 0});
                next = std::min(next, c.deadline);
            }
            // With nothing waiting, -1 sleeps without limit. Otherwise the time left is rounded
            // up: 0.4 ms gives 1, where 0 would make the loop spin until the deadline.
            int timeoutMs = -1;
            if (next != Clock::time_point::max())
                timeoutMs = int(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
            // Without a pipe nothing can interrupt the sleep, so handedIn and the stop flag are
            // looked at every 50 ms at the latest.
            if (wakePipe[0] < 0) timeoutMs = timeoutMs < 0 ? 50 : std::min(timeoutMs, 50);
            if (::poll(polled.data(), nfds_t(polled.size()), timeoutMs) < 0 && errno != EINTR) break;

            if (polled[0].revents) {
                char drain[64];
                while (::read(wakePipe[0], drain, sizeof drain) > 0) {
                }
            }
            std::vector<Waiting> still;
            still.reserve(waiting.size());
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                Waiting& c = waiting[i];
                // Hang-ups and errors show up here unasked as well; the read then notices the end.
                if (polled[i + 1].revents) {
                    readAvailable(c);
                    if (settle(c)) continue;
                }
                still.push_back(std::move(c));
            }
            waiting.swap(still);
        }
        // stop() cannot reach this local list, so its connections are closed and uncounted here.
        std::lock_guard lock(mutex);
        for (Waiting& c : waiting)
            closeConnection(c.fd);
        open -= waiting.size();
    }

    void work() {
        while (true) {
            Ready r;
            {
                std::unique_lock lock(mutex);
                // The condition is tested again on each wake-up, since another worker may have
                // taken the request. Stopping wins over queued requests, which stop() then closes.
                readyToServe.wait(lock, [this] { return stopping || !ready.empty(); });
                if (stopping) return;
                r = std::move(ready.front());
                ready.pop_front();
            }
            serve(std::move(r));
        }
    }

    void serve(Ready r) {
        // Asked before a byte is written, so a reset client sees no part of an answer. The
        // callback may block, which keeps this worker busy for that time.
        if (server.shouldReset && !r.head.path.empty() && server.shouldReset(r.head.path)) {
            resetConnection(r.fd);
            std::lock_guard lock(mutex);
            --open;
            return;
        }
        // The bytes the watcher took must go along, as the socket will not deliver them again.
        SocketStream stream(r.fd, limits.ioTimeoutMs, limits.writeStallMs, std::move(r.bytes));
        // Must be known before answering, so the answer can announce the close. With a limit of
        // 100, served = 99 makes this the last request.
        const bool last = r.served + 1 >= limits.requestsPerConnection || isStopping();
        bool closed = false;
        const bool ok = server.answer(stream, last, closed);
        if (!ok || closed || last) {
            closeHeld(r.fd);
            return;
        }
        // Bytes of a following request that arrived with this one travel back too, or a pipelined
        // request would be lost.
        hold(r.fd, stream.takeUnread(), r.served + 1, /*fresh=*/false);
    }
};

DevHttpServer::DevHttpServer() : connections_(std::make_unique<Connections>(*this)) {
    new_task_queue = [] { return new HandOverAtOnce; };
}

DevHttpServer::~DevHttpServer() {
    stopConnections();
}

// The keep-alive header counts whole seconds, so idleMs is rounded up: 5000 gives 5 and 5001 gives
// 6.
void DevHttpServer::startConnections(Limits limits) {
    // The answers' Keep-Alive header tells clients the bounds the watcher keeps.
    set_keep_alive_timeout(std::max(1, (limits.idleMs + 999) / 1000));
    set_keep_alive_max_count(std::size_t(std::max(1, limits.requestsPerConnection)));
    connections_->start(limits);
}

void DevHttpServer::stopConnections() {
    connections_->stop();
}

void DevHttpServer::widenAcceptQueue() {
    const ::socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN); // a second listen() only changes the queue
}

std::size_t DevHttpServer::openConnections() const {
    std::lock_guard lock(connections_->mutex);
    return connections_->open;
}

bool DevHttpServer::answer(httplib::Stream& stream, bool lastOnConnection, bool& closed) {
    return process_request(stream, lastOnConnection, closed, nullptr);
}

// Takes the path of the watcher and a worker in one call, with no socket or thread, so it needs no
// startConnections().
std::string DevHttpServer::answer(std::string_view request) {
    const RequestHead head = RequestHead::scan(request);
    if (head.state == RequestHead::State::TooLarge) return std::string(headTooLarge);
    if (head.state != RequestHead::State::Complete) return {}; // the watcher would still be waiting
    if (shouldReset && !head.path.empty() && shouldReset(head.path)) return {};
    MemoryStream stream(request);
    bool closed = false;
    answer(stream, /*lastOnConnection=*/true, closed);
    return stream.written();
}

// Replaces the library's serving and closing: the socket stays open and belongs to the connections
// from here on.
bool DevHttpServer::process_and_close_socket(::socket_t sock) {
    connections_->hold(sock, {}, 0, /*fresh=*/true);
    return true;
}

} // namespace wn::devserver
