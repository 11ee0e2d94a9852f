/*
 * Runs HttpClient against a loopback server, so the requests that are answered stay on this
 * machine. Transfers happen on the client's worker, but a finished one shows up in its request,
 * and its callback runs, only when the test calls poll(). The tests therefore pump the client in a
 * loop until a condition holds. Paths such as /hold keep a request unanswered until the server is
 * told to release it, which lets a test act in the middle of a transfer without guessing at
 * timing.
 */
#include "engine/net/HttpClient.h"

#include "tests/engine/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace wn {
namespace {

// Runs frames until the condition holds; the limit is a watchdog, not a measurement.
bool pumpUntil(HttpClient& client, const std::function<bool()>& condition) {
    // Polls once before the first check, so an answer that is already waiting needs no delay. The
    // result of the 50 ms wait is ignored: a wait that times out just leads to another look at the
    // condition. False means the 30 s ran out, which callers turn into a test failure.
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    client.poll();
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        client.waitForCompletion(50ms);
        client.poll();
    }
    return true;
}

bool pumpUntilDone(HttpClient& client, const HttpRequest& request) {
    return pumpUntil(client, [&] { return request.isDone(); });
}

// The server is declared first and so destroyed last: the client shuts down while the server is
// still there.
class HttpClientTest : public ::testing::Test {
  protected:
    test::LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, DeliversBodiesThatArrive) {
    struct Case {
        const char* name;
        std::string path;
        HttpOptions options;
        std::string expected;
    };
    HttpOptions cap1000;
    // A body of exactly 1000 bytes must pass; the failure test below sends 1001. The chunked case
    // matters separately because such a reply announces no total length, so the cap has to work on
    // the bytes as they arrive.
    cap1000.maxBytes = 1000;
    HttpOptions noRedirects;
    noRedirects.maxRedirects = 0;
    const Case cases[] = {
        {"text", "/text", {}, "hello from the nest"},
        {"binary with NULs", "/bytes", {}, test::LoopbackServer::allBytes()},
        {"sized body exactly at the cap", "/sized/1000", cap1000, std::string(1000, 'x')},
        {"chunked body exactly at the cap", "/chunked/1000", cap1000, std::string(1000, 'y')},
        {"http redirect is followed", "/redirect?to=/text", {}, "hello from the nest"},
        {"user agent names the game", "/ua", {}, "Wordnest/" WORDNEST_VERSION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto req = client.get(server.url(c.path), c.options);
        ASSERT_TRUE(pumpUntilDone(client, *req));
        EXPECT_TRUE(req->ok()) << req->error();
        EXPECT_EQ(req->status(), 200);
        EXPECT_EQ(req->error(), "");
        EXPECT_EQ(req->text(), c.expected);
        // An assert, because std::equal below takes its length from bytes() alone and would read
        // past the end of expected if the body were longer.
        ASSERT_EQ(req->bytes().size(), c.expected.size());
        EXPECT_TRUE(std::equal(req->bytes().begin(), req->bytes().end(),
                               reinterpret_cast<const std::uint8_t*>(c.expected.data())));
    }
}

TEST_F(HttpClientTest, SchemeIsMatchedWithoutRegardToCase) {
    auto req = client.get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/text");
    ASSERT_TRUE(pumpUntilDone(client, *req));
    EXPECT_TRUE(req->ok()) << req->error();
}

TEST_F(HttpClientTest, ErrorStatusesAreDoneButNotOk) {
    struct Case {
        int status;
        bool ok;
        const char* error;
    };
    // 204 shows that success is not limited to 200, and that a reply without a body is fine.
    for (const Case& c : {Case{404, false, "HTTP 404"}, Case{500, false, "HTTP 500"}, Case{204, true, ""}}) {
        SCOPED_TRACE(c.status);
        auto req = client.get(server.url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(pumpUntilDone(client, *req));
        EXPECT_EQ(req->status(), c.status);
        EXPECT_EQ(req->ok(), c.ok);
        EXPECT_EQ(req->error(), c.error);
        // The server's own words stay readable for the log.
        if (c.status != 204) {
            EXPECT_EQ(req->text(), "status body");
        }
    }
}

TEST_F(HttpClientTest, TransportFailuresReportAPlainReason) {
    // The first port listens so that it can tell whether anyone connected, which is checked at the
    // end. The second does not listen, so a connection to it is refused.
    test::SilentPort ftpPort(/*listening=*/true);
    test::SilentPort closedPort(/*listening=*/false);
    const std::string ftpUrl = "ftp://127.0.0.1:" + std::to_string(ftpPort.port()) + "/file";
    HttpOptions quick;
    // /hold does not answer by itself, so this short limit is what ends the request.
    quick.totalTimeout = 0.3;
    HttpOptions cap1000;
    cap1000.maxBytes = 1000;
    struct Case {
        const char* name;
        std::string url;
        HttpOptions options;
        std::string error; // exact, or a fragment of libcurl's text when `fragment`
        bool fragment = false;
    };
    // The "redirects not allowed" row fills HttpOptions by position, with the redirect limit last.
    // Reordering the fields of that struct would silently change what the row tests.
    const Case cases[] = {
        {"slow server", server.url("/hold"), quick, "timed out"},
        {"connection refused",
         "http://127.0.0.1:" + std::to_string(closedPort.port()) + "/",
         {},
         "Couldn't connect",
         true},
        {"sized body over the cap", server.url("/sized/1001"), cap1000, "too large"},
        {"chunked body over the cap", server.url("/chunked/50000"), cap1000, "too large"},
        {"file url", "file:///etc/hostname", {}, "unsupported protocol"},
        {"ftp url", ftpUrl, {}, "unsupported protocol"},
        {"no scheme", "127.0.0.1:" + std::to_string(server.port()) + "/text", {}, "unsupported protocol"},
        {"redirect to a file url",
         server.url("/redirect?to=file:///etc/hostname"),
         {},
         "unsupported protocol"},
        {"redirect to an ftp url", server.url("/redirect?to=" + ftpUrl), {}, "unsupported protocol"},
        {"redirect loop", server.url("/loop"), {}, "redirects", true},
        {"redirects not allowed", server.url("/redirect?to=/text"), HttpOptions{5, 10, 1 << 20, 0},
         "redirects", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto req = client.get(c.url, c.options);
        ASSERT_TRUE(pumpUntilDone(client, *req));
        EXPECT_FALSE(req->ok());
        if (c.fragment) {
            EXPECT_NE(req->error().find(c.error), std::string::npos) << req->error();
        } else {
            EXPECT_EQ(req->error(), c.error);
        }
        // A failed transfer hands over no partial body.
        EXPECT_EQ(req->text(), "");
    }
    // Refused schemes are refused before any connection is made.
    EXPECT_FALSE(ftpPort.wasContacted());
    // The loop was asked once plus the three redirects the default allows, then given up.
    EXPECT_EQ(server.hits("/loop"), 4);
}

TEST_F(HttpClientTest, CompletionShowsOnlyAfterPoll) {
    int calls = 0;
    auto counted = [&](const HttpRequest&) { ++calls; };
    auto answered = client.get(server.url("/text"), {}, counted);
    // Returns once the worker has posted the answer; nothing is drained yet.
    ASSERT_TRUE(client.waitForCompletion(20s));
    // This one is refused without any network traffic, yet it must wait for poll() like the other.
    // Callers can thus rely on get() not running the callback before it returns.
    auto refused = client.get("file:///etc/hostname", {}, counted);
    EXPECT_FALSE(answered->isDone());
    EXPECT_FALSE(refused->isDone());
    EXPECT_EQ(answered->text(), "");
    EXPECT_EQ(calls, 0);
    // Requests count as pending until poll() has delivered them, even if the worker is already
    // done with them.
    EXPECT_EQ(client.pending(), 2u);

    client.poll();
    EXPECT_TRUE(answered->ok());
    EXPECT_TRUE(refused->isDone());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(client.pending(), 0u);
    // A second poll must not deliver the same completions again.
    client.poll();
    EXPECT_EQ(calls, 2);
}

TEST(HttpClientThreads, CallbackRunsOnThePollingThread) {
    test::LoopbackServer server;
    std::thread::id callbackThread;
    std::thread::id loopThread;
    // The "main loop" here is another thread, so the check cannot pass by accident.
    std::thread loop([&] {
        loopThread = std::this_thread::get_id();
        HttpClient client;
        auto req = client.get(server.url("/text"), {},
                              [&](const HttpRequest&) { callbackThread = std::this_thread::get_id(); });
        // The result can be ignored here: if the request never finishes, callbackThread keeps its
        // default id and the comparison with loopThread fails.
        pumpUntilDone(client, *req);
    });
    // After the join both ids can be read without a lock, since the thread that wrote them has
    // ended.
    loop.join();
    EXPECT_EQ(callbackThread, loopThread);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, CallbacksMayStartAndCancelRequests) {
    std::shared_ptr<HttpRequest> second;
    bool victimCalled = false;
    auto victim = client.get(server.url("/hold"), {}, [&](const HttpRequest&) { victimCalled = true; });
    // This callback runs inside poll() and calls back into the client twice, by cancelling one
    // request and starting another. The client must therefore cope with its set of requests
    // changing while it delivers completions.
    auto first = client.get(server.url("/text"), {}, [&](const HttpRequest&) {
        victim->cancel();
        second = client.get(server.url("/echo/2"));
    });
    // second stays null until the first callback has run, so it is tested before it is used.
    ASSERT_TRUE(pumpUntil(client, [&] { return second && second->isDone(); }));
    EXPECT_TRUE(first->ok());
    EXPECT_EQ(second->text(), "echo 2");
    EXPECT_EQ(victim->error(), "cancelled");
    EXPECT_FALSE(victimCalled);
}

TEST_F(HttpClientTest, TwentyRequestsAreInFlightAtOnce) {
    constexpr int n = 20;
    std::vector<std::shared_ptr<HttpRequest>> held;
    std::vector<std::shared_ptr<HttpRequest>> quick;
    for (int i = 0; i < n; ++i)
        held.push_back(client.get(server.url("/hold")));
    // All twenty reach the server before any is answered.
    ASSERT_TRUE(server.waitHeld(n));
    // And while they wait, others still get through.
    for (int i = 0; i < n; ++i)
        quick.push_back(client.get(server.url("/echo/" + std::to_string(i))));
    ASSERT_TRUE(pumpUntil(client, [&] {
        return std::all_of(quick.begin(), quick.end(), [](auto& r) { return r->isDone(); });
    }));
    // The echoed number ties each answer to its own request, so replies handed to the wrong one
    // would show.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(quick[size_t(i)]->text(), "echo " + std::to_string(i));
    // The held requests are still open, so the quick ones did not have to wait for a place behind
    // them.
    EXPECT_TRUE(std::none_of(held.begin(), held.end(), [](auto& r) { return r->isDone(); }));

    server.release();
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pending() == 0; }));
    for (auto& r : held)
        EXPECT_EQ(r->text(), "held");
}

TEST_F(HttpClientTest, CancelStopsTheTransferAndSilencesTheCallback) {
    bool called = false;
    HttpOptions patient; // outlasts the pump's watchdog: only the cancel can end it in time
    patient.totalTimeout = 120;
    auto req = client.get(server.url("/hold"), patient, [&](const HttpRequest&) { called = true; });
    // Makes sure the transfer has reached the server, so the cancel hits a running request and not
    // one still waiting to start.
    ASSERT_TRUE(server.waitHeld(1));
    req->cancel();
    // cancel() settles the request at once, with no poll() in between. The client's pending count
    // falls only later, when the worker has let go of the transfer.
    EXPECT_TRUE(req->isDone());
    EXPECT_FALSE(req->ok());
    EXPECT_EQ(req->error(), "cancelled");
    // The server is still holding it, so only the worker dropping it can empty the queue.
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pending() == 0; }));
    EXPECT_FALSE(called);
    // Checked again after the queue has emptied: the worker's late report must not overwrite the
    // reason.
    EXPECT_EQ(req->error(), "cancelled");
}

TEST(HttpClientShutdown, DestroyingTheClientCancelsWhatIsInFlight) {
    test::LoopbackServer server;
    // Declared outside the block, so the requests and the counter that the callbacks refer to
    // outlive the client.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    int calls = 0;
    {
        HttpClient client;
        for (int i = 0; i < 10; ++i)
            requests.push_back(client.get(server.url("/hold"), {}, [&](const HttpRequest&) { ++calls; }));
        ASSERT_TRUE(server.waitHeld(10));
        // Must return while the server still sits on every request.
    }
    // The server has released nothing, so the destructor returned without waiting for replies. It
    // marks the requests as cancelled but runs no callbacks.
    EXPECT_EQ(server.held(), 10);
    EXPECT_EQ(calls, 0);
    for (auto& r : requests) {
        EXPECT_TRUE(r->isDone());
        EXPECT_EQ(r->error(), "cancelled");
        r->cancel(); // harmless once the client is gone
    }
}

} // namespace
} // namespace wn
