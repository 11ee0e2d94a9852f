// Connections that send nothing, or half a request, must neither keep the
// development server from answering others nor stay open for ever; a client
// that takes a large file slowly must still get all of it.
#include "tools/devserver/DevServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using wn::devserver::DevServer;

namespace {

// A raw loopback connection, closed when it goes.
struct Peer {
    int fd = -1;
    explicit Peer(int port, int receiveBuffer = 0) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    Peer(Peer&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    ~Peer() {
        if (fd >= 0) ::close(fd);
    }
    bool send(const std::string& s) const { return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size()); }
    // Reads until the server closes the connection (or `limit` passes, which
    // only keeps a broken server from hanging the test); the bytes read.
    std::string readToEnd(std::chrono::seconds limit, bool& closed) const {
        std::string got;
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        closed = false;
        char buf[65536];
        while (std::chrono::steady_clock::now() < giveUp) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                closed = true;
                break;
            }
            got.append(buf, size_t(n));
        }
        return got;
    }
};

std::unique_ptr<DevServer> startServer(int idleMs, int threads = 4, int writeStallMs = 30000) {
    DevServer::Options o;
    o.idleMs = idleMs;
    o.threads = threads;
    o.writeStallMs = writeStallMs;
    auto server = std::make_unique<DevServer>(o);
    server->setDocument("/index.plist", "<dict/>");
    std::string error;
    EXPECT_TRUE(server->start(&error)) << error;
    return server;
}

TEST(DevServerConnections, IdleAndHalfSentConnectionsDoNotStarveANewRequest) {
    // Far more waiting connections than workers, none of them ending while the test runs.
    auto server = startServer(/*idleMs=*/120000, /*threads=*/4);
    std::vector<Peer> idle;
    for (int i = 0; i < 300; ++i) {
        idle.emplace_back(server->port());
        ASSERT_GE(idle.back().fd, 0) << "connection " << i;
        const char* part = i % 3 == 1   ? "GET /index.plist HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           : i % 3 == 2 ? "POST /_control/country HTTP/1.1\r\nContent-Length: 2\r\n\r\nI"
                                        : "";
        ASSERT_TRUE(idle.back().send(part));
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        httplib::Client client("127.0.0.1", server->port());
        auto res = client.Get("/index.plist");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "<dict/>");
    }
    // A kept-alive client gets its requests answered on one connection.
    httplib::Client keep("127.0.0.1", server->port());
    keep.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) {
        auto res = keep.Get("/index.plist");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
    }
    EXPECT_EQ(server->hits("/index.plist"), 6);
    // The half-sent country never arrived whole, so it changed nothing.
    auto lookup = httplib::Client("127.0.0.1", server->port()).Get("/json/");
    ASSERT_TRUE(lookup);
    EXPECT_NE(lookup->body.find("\"DE\""), std::string::npos) << lookup->body;
}

TEST(DevServerConnections, ClosesAConnectionIdleBeyondTheBound) {
    auto server = startServer(/*idleMs=*/200);
    struct Case {
        const char* what;
        std::string sent;
        bool answered; // an answer comes before the close
    };
    const Case cases[] = {
        {"nothing sent", "", false},
        {"half a request line", "GET /index.pl", false},
        {"a head without its end", "GET /index.plist HTTP/1.1\r\nHost: 127.0.0.1\r\n", false},
        {"a head without its whole body", "POST /_control/country HTTP/1.1\r\nContent-Length: 10\r\n\r\nIN", false},
        {"kept alive after an answer", "GET /index.plist HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true},
        {"half of a second request", "GET /index.plist HTTP/1.1\r\n\r\nGET /index.plist HTTP/1.1\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Peer peer(server->port());
        ASSERT_GE(peer.fd, 0);
        ASSERT_TRUE(peer.send(c.sent));
        bool closed = false;
        const std::string got = peer.readToEnd(std::chrono::seconds(30), closed);
        EXPECT_TRUE(closed) << "still open";
        if (c.answered) {
            EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got;
            EXPECT_NE(got.find("<dict/>"), std::string::npos) << got;
            EXPECT_EQ(got.find("Connection: close"), std::string::npos) << "kept alive: " << got;
        } else {
            EXPECT_EQ(got, "");
        }
    }
    EXPECT_EQ(server->hits("/index.plist"), 2);
    // The bound closed them all, and the server still answers.
    auto res = httplib::Client("127.0.0.1", server->port()).Get("/index.plist");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(DevServerConnections, ASlowReaderOfALargeFileGetsAllOfIt) {
    // Idle for far less than the transfer takes: only a stalled write may end
    // it, not a client that keeps taking bytes.
    auto server = startServer(/*idleMs=*/100);
    std::string big(3 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26);
    server->setDocument("/big.txt", big);
    Peer peer(server->port(), /*receiveBuffer=*/16384);
    ASSERT_GE(peer.fd, 0);
    ASSERT_TRUE(peer.send("GET /big.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    std::string got;
    char buf[32768];
    while (true) {
        const ssize_t n = ::recv(peer.fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, size_t(n));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const size_t body = got.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got.substr(0, body);
    EXPECT_EQ(got.size() - body - 4, big.size());
    EXPECT_TRUE(got.compare(body + 4, std::string::npos, big) == 0);
}

// The stall limit is about a client that takes nothing, not about how long an
// answer takes: a client that reads far slower than the server writes, so the
// server's send buffer stays full and reports room only now and then (less
// often than the limit here), must get every byte; one that stops reading
// altogether must lose its connection and free its worker.
TEST(DevServerConnections, OnlyAClientThatTakesNothingForTheStallLimitIsCut) {
    auto file = [](size_t size) {
        std::string b(size, '\0');
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = char('a' + (i * 7) % 26);
        return b;
    };
    const std::string request = "GET /big.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    {
        SCOPED_TRACE("a slow reader");
        const std::string big = file(2 << 20);
        auto server = startServer(/*idleMs=*/100, /*threads=*/4, /*writeStallMs=*/250);
        server->setDocument("/big.txt", big);
        Peer peer(server->port());
        ASSERT_GE(peer.fd, 0);
        ASSERT_TRUE(peer.send(request));
        std::string got;
        char buf[16384];
        // The first megabyte at once, as a browser fills its buffers (the
        // server's send buffer grows with it), then small pieces with pauses
        // far shorter than the limit, as a throttled download takes them.
        while (true) {
            const ssize_t n = ::recv(peer.fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, size_t(n));
            if (got.size() > (1u << 20)) std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        const size_t body = got.find("\r\n\r\n");
        ASSERT_NE(body, std::string::npos);
        EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got.substr(0, body);
        EXPECT_EQ(got.size() - body - 4, big.size());
        EXPECT_TRUE(got.compare(body + 4, std::string::npos, big) == 0);
    }
    {
        SCOPED_TRACE("a reader that stops");
        const std::string big = file(8 << 20); // more than the kernel buffers on both ends
        auto server = startServer(/*idleMs=*/100, /*threads=*/4, /*writeStallMs=*/250);
        server->setDocument("/big.txt", big);
        Peer peer(server->port(), /*receiveBuffer=*/16384);
        ASSERT_GE(peer.fd, 0);
        ASSERT_TRUE(peer.send(request));
        // Takes nothing until the server has taken the connection and let go of it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (server->openConnections() == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (server->openConnections() > 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(server->openConnections(), 0u) << "the stalled connection is still held";
        bool closed = false;
        const std::string got = peer.readToEnd(std::chrono::seconds(30), closed);
        EXPECT_TRUE(closed);
        EXPECT_LT(got.size(), big.size()) << "a client that took nothing got the whole answer";
        // The server answers others.
        auto res = httplib::Client("127.0.0.1", server->port()).Get("/big.txt");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->body.size(), big.size());
    }
}

} // namespace
