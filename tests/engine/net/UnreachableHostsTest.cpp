// Offline, every request fails alike: the first failure to reach a host is
// one line, the rest are quiet until the host answers again, and failures of
// any other kind (an error status, a time-out after connecting, a refused
// scheme) are never taken for it.
#include "engine/net/UnreachableHosts.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"

#include "tests/engine/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace wn {
namespace {

bool pumpUntilDone(HttpClient& client, const HttpRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    client.poll();
    while (!request.isDone()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        client.waitForCompletion(50ms);
        client.poll();
    }
    return true;
}

struct UnreachableHostsTest : ::testing::Test {
    void SetUp() override {
        UnreachableHosts::forgetAll();
        log::setEchoToStderr(false);
    }
    void TearDown() override {
        UnreachableHosts::forgetAll();
        log::setEchoToStderr(true);
    }
};

TEST_F(UnreachableHostsTest, OneLinePerHostUntilItAnswersAgain) {
    std::optional<test::SilentPort> closed(std::in_place, /*listening=*/false);
    const int port = closed->port();
    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    log::Capture cap;
    // Two clients, as the game has (the sandbox ad networks keep their own).
    HttpClient first, second;
    for (int i = 0; i < 3; ++i)
        for (HttpClient* client : {&first, &second}) {
            auto req = client->get(host + "/doc" + std::to_string(i));
            ASSERT_TRUE(pumpUntilDone(*client, *req));
            EXPECT_FALSE(req->ok());
            EXPECT_TRUE(req->unreachable()) << req->error();
        }
    EXPECT_EQ(cap.count("\n"), 1) << cap.all();
    EXPECT_TRUE(cap.contains("Network: cannot reach " + host + " (")) << cap.all();
    EXPECT_TRUE(cap.contains("Couldn't connect to server)")) << cap.all();
    EXPECT_TRUE(cap.contains("the game is offline and runs on its defaults")) << cap.all();

    // The host comes up on the same port: one line, and the next failure is news again.
    closed.reset();
    httplib::Server server;
    server.Get("/doc",
               [](const httplib::Request&, httplib::Response& r) { r.set_content("back", "text/plain"); });
    ASSERT_TRUE(server.bind_to_port("127.0.0.1", port));
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(1ms);
    cap.clear();
    auto back = first.get(host + "/doc");
    ASSERT_TRUE(pumpUntilDone(first, *back));
    EXPECT_TRUE(back->ok()) << back->error();
    EXPECT_FALSE(UnreachableHosts::isUnreachable(host + "/doc"));
    EXPECT_EQ(cap.count("\n"), 1) << cap.all();
    EXPECT_TRUE(cap.contains("Network: " + host + " answers again")) << cap.all();
    server.stop();
    serving.join();
    cap.clear();
    auto again = second.get(host + "/doc");
    ASSERT_TRUE(pumpUntilDone(second, *again));
    EXPECT_TRUE(again->unreachable());
    EXPECT_EQ(cap.count("Network: cannot reach " + host), 1) << cap.all();
}

TEST_F(UnreachableHostsTest, OtherFailuresAreNotTakenForAnUnreachableHost) {
    test::LoopbackServer server;
    test::SilentPort listening(/*listening=*/true);
    HttpOptions quick;
    quick.totalTimeout = 0.3;
    struct Case {
        const char* name;
        std::string url;
        HttpOptions options;
    };
    const Case cases[] = {
        {"error status", server.url("/status/500"), {}},
        {"not found", server.url("/status/404"), {}},
        {"time-out after connecting", server.url("/hold"), quick},
        {"a port that takes the connection and says nothing",
         "http://127.0.0.1:" + std::to_string(listening.port()) + "/", quick},
        {"refused scheme", "file:///etc/hostname", {}},
    };
    HttpClient client;
    log::Capture cap;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto req = client.get(c.url, c.options);
        ASSERT_TRUE(pumpUntilDone(client, *req));
        EXPECT_FALSE(req->ok());
        EXPECT_FALSE(req->unreachable()) << req->error();
        EXPECT_FALSE(UnreachableHosts::isUnreachable(c.url));
    }
    server.release();
    EXPECT_FALSE(cap.contains("Network:")) << cap.all();
}

TEST(UnreachableHostsNaming, TheHostIsSchemeHostAndPortWithoutCredentials) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8765/index.plist", "http://127.0.0.1:8765"},
        {"HTTPS://example.com?x=1", "https://example.com"},
        {"https://user:secret@example.com:8443/a#b", "https://example.com:8443"},
        {"http://example.com", "http://example.com"},
        {"no scheme at all", "no scheme at all"},
    };
    for (auto [url, host] : cases)
        EXPECT_EQ(UnreachableHosts::hostOf(url), host) << url;
}

} // namespace
} // namespace wn
