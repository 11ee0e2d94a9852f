// The development server's faults are what the remote-configuration tests stand
// on, so each must look to the game's HTTP client like the failure it imitates.
#include "tools/devserver/DevServer.h"

#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using wn::devserver::DevServer;
using wn::devserver::Fault;

namespace {

// Drives an asynchronous request to its end on the test's own thread, alternating a wait of at
// most 20 ms with a poll. After 30 seconds it gives up and returns the request unfinished, so a
// hang shows up as a failed check in the caller.
std::shared_ptr<wn::HttpRequest> fetch(wn::HttpClient& http, const std::string& url, wn::HttpOptions o = {}) {
    auto req = http.get(url, o);
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    http.poll();
    while (!req->isDone() && std::chrono::steady_clock::now() < giveUp) {
        http.waitForCompletion(20ms);
        http.poll();
    }
    return req;
}

class DevServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DevServer::Options o;
        // Two adjacent literals are joined at compile time, so WORDNEST_SOURCE_DIR has to expand
        // to a string literal.
        o.root = WORDNEST_SOURCE_DIR "/content/remote";
        server = std::make_unique<DevServer>(o);
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // server that did not start.
        ASSERT_TRUE(server->start(&error)) << error;
    }
    std::unique_ptr<DevServer> server;
    wn::HttpClient http;
};

TEST_F(DevServerTest, ServesDocumentsWithItsOwnAddressFilledIn) {
    auto req = fetch(http, server->url("/index.plist"));
    ASSERT_TRUE(req->ok()) << req->error();
    // The file on disk holds a {{server}} marker. The server replaces it while answering, which
    // lets one document work with whatever address the server got.
    EXPECT_NE(req->text().find("<string>" + server->baseUrl() + "/WordnestInfo.plist</string>"),
              std::string::npos);
    EXPECT_EQ(req->text().find("{{server}}"), std::string::npos);

    auto picture = fetch(http, server->url("/ads/Ad0.jpg"));
    ASSERT_TRUE(picture->ok()) << picture->error();
    ASSERT_GT(picture->bytes().size(), 2u);
    EXPECT_EQ(picture->bytes()[0], 0xFF); // a JPEG, byte for byte
    EXPECT_EQ(picture->bytes()[1], 0xD8);

    // Documents set from a test have their marker replaced in the same way as files.
    server->setDocument("/info.plist", "<dict><key>at</key><string>{{server}}/x</string></dict>");
    auto set = fetch(http, server->url("/info.plist"));
    EXPECT_EQ(set->text(), "<dict><key>at</key><string>" + server->baseUrl() + "/x</string></dict>");
    // Hits are counted by path: three requests were made, one of them for this document.
    EXPECT_EQ(server->hits("/index.plist"), 1);
}

TEST_F(DevServerTest, RefusesPathsOutsideItsFolder) {
    // "%2e%2e" is the percent-encoded form of "..". The last two paths stay inside the folder, but
    // one names no file and the other a directory, and both get the same 404.
    for (const char* path : {"/../settings.json", "/%2e%2e/settings.json", "/ads/../../settings.json",
                             "/missing.plist", "/ads"}) {
        SCOPED_TRACE(path);
        auto req = fetch(http, server->url(path));
        EXPECT_EQ(req->status(), 404);
    }
}

TEST_F(DevServerTest, AnswersTheGeolocationLookup) {
    // A server that was told nothing answers DE with success. The "message" field is asked for
    // here as well but appears only in a refusal.
    auto ok = fetch(http, server->url("/json/?fields=status,message,countryCode"));
    ASSERT_TRUE(ok->ok()) << ok->error();
    EXPECT_EQ(ok->text(), R"({"countryCode":"DE","status":"success"})");

    server->setCountry("IN");
    server->setLookupStatus("fail");
    auto refused = fetch(http, server->url("/json/?fields=status,message,countryCode"));
    EXPECT_EQ(refused->text(),
              R"({"countryCode":"IN","message":"devserver: lookup refused","status":"fail"})");
}

TEST_F(DevServerTest, FaultsLookLikeTheFailuresTheyImitate) {
    wn::HttpOptions capped;
    // The limit is 1048576 bytes. A plain "oversize" stands for 2097153 bytes, as the syntax test
    // below shows, so that answer runs over it.
    capped.maxBytes = 1 << 20;
    // "delay:3000" outlasts this limit and "delay:10" stays within it.
    capped.totalTimeout = 1;
    struct Case {
        const char* fault;
        long status;
        const char* errorPart; // empty: the request works
    };
    // A status of 0 means the status is not checked, as no response arrives in those cases.
    // "oversize" and "truncate" carry 200 because the failure comes in the body, after the status
    // line.
    const Case cases[] = {
        {"status:500", 500, "HTTP 500"}, {"status:404", 404, "HTTP 404"},
        {"oversize", 200, "too large"},  {"truncate", 200, "transfer closed"},
        {"reset", 0, "reset"},           {"delay:3000", 0, "timed out"},
        {"delay:10", 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::string error;
        // The faults are not cleared between cases, so each new one has to replace the last one
        // set for the path.
        ASSERT_TRUE(server->addFault(std::string("/WordnestInfo.plist=") + c.fault, &error)) << error;
        auto req = fetch(http, server->url("/WordnestInfo.plist"), capped);
        ASSERT_TRUE(req->isDone());
        EXPECT_EQ(req->ok(), std::string(c.errorPart).empty()) << req->error();
        if (c.status) {
            EXPECT_EQ(req->status(), c.status);
        }
        // An empty errorPart is found at position 0 of any text, so this check holds for the
        // working request too.
        EXPECT_NE(req->error().find(c.errorPart), std::string::npos) << req->error();
        // Only the faulted path misbehaves.
        EXPECT_TRUE(fetch(http, server->url("/index.plist"), capped)->ok());
    }
    server->clearFaults();
    EXPECT_TRUE(fetch(http, server->url("/WordnestInfo.plist"))->ok());
}

TEST_F(DevServerTest, AFaultForEveryPathAndOneOfItsOwn) {
    // "*" covers the paths that have no entry of their own. The default Fault below does nothing,
    // and as the entry for /index.plist it exempts that path from the 503.
    server->setFault("*", *Fault::parse("status:503"));
    server->setFault("/index.plist", Fault{});
    EXPECT_EQ(fetch(http, server->url("/WordnestInfo.plist"))->status(), 503);
    EXPECT_TRUE(fetch(http, server->url("/index.plist"))->ok());
}

TEST_F(DevServerTest, StopsWhileAnswersAreDelayed) {
    // Were stop() to wait for the delay, this test would hang until ctest gives up.
    server->addFault("*=delay:600000");
    auto pending = http.get(server->url("/index.plist"));
    // Stopping earlier could find no request at all; once the hit is counted, an answer is being
    // held back.
    while (server->hits("/index.plist") == 0)
        std::this_thread::sleep_for(1ms);
    server->stop();
    EXPECT_FALSE(server->running());
}

TEST(DevServerFault, Syntax) {
    struct Case {
        const char* fault;
        bool ok;
        const char* describe;
    };
    // A delay may be joined by one further fault, as in "delay:2000,status:503", while two faults
    // without a delay, such as "status:500,reset", are refused. describe() gives back the accepted
    // text, except that a bare "oversize" comes out with its default size.
    const Case cases[] = {
        {"delay:5000", true, "delay:5000"},
        {"delay:2000,status:503", true, "delay:2000,status:503"},
        {"oversize", true, "oversize:2097153"},
        {"oversize:100", true, "oversize:100"},
        {"truncate", true, "truncate"},
        {"reset", true, "reset"},
        {"delay:10,redirect:ftp://127.0.0.1:21/x", true, "delay:10,redirect:ftp://127.0.0.1:21/x"},
        {"redirect", false, ""},
        {"redirect:http://a/b,status:500", false, ""},
        {"delay", false, ""},
        {"delay:-1", false, ""},
        {"status:42", false, ""},
        {"status:500,reset", false, ""},
        {"truncate:3", false, ""},
        {"slow", false, ""},
        {"", false, ""},
        {"delay:10,", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::string error;
        auto f = Fault::parse(c.fault, &error);
        EXPECT_EQ(bool(f), c.ok) << error;
        if (f) {
            EXPECT_EQ(f->describe(), c.describe);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // Faults can be set before the server starts. The text needs a path that begins with a slash,
    // or "*", then an equals sign and the fault: the first line below lacks the slash, the second
    // the fault.
    DevServer unstarted({});
    std::string error;
    EXPECT_FALSE(unstarted.addFault("index.plist=reset", &error));
    EXPECT_FALSE(unstarted.addFault("/index.plist", &error));
    EXPECT_TRUE(unstarted.addFault("*=reset", &error)) << error;
}

} // namespace
