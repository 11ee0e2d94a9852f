// The control endpoints change a running server: each command takes its value
// as the body, refuses one it cannot use (400) rather than applying something
// else, and names the commands when asked for one it does not know (404).
#include "tools/devserver/ControlCommand.h"
#include "tools/devserver/DevServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <string>

using wn::devserver::ControlCommand;
using wn::devserver::DevServer;

namespace {

TEST(DevServerControl, AppliesWhatItCanUseAndRefusesTheRest) {
    DevServer server(DevServer::Options{});
    server.setDocument("/index.plist", "<dict/>");
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    httplib::Client client("127.0.0.1", server.port());
    auto body = [&](const char* path) {
        auto res = client.Get(path);
        return res ? std::to_string(res->status) + " " + res->body : std::string("no answer");
    };
    struct Case {
        const char* command;
        const char* value;
        int status;
        const char* path; // fetched afterwards; nullptr: nothing to look at
        const char* expectPart;
    };
    const Case cases[] = {
        {"fault", "/index.plist=status:502", 200, "/index.plist", "502 "},
        {"clear", "", 200, "/index.plist", "200 <dict/>"},
        {"fault", "index.plist=status:502", 400, "/index.plist", "200 "},
        {"fault", "/index.plist=slow", 400, "/index.plist", "200 "},
        {"country", "IN", 200, "/json/", "\"countryCode\":\"IN\""},
        {"country", "", 200, "/json/", "{\"status\":\"success\"}"}, // no country at all
        {"lookup-status", "fail", 200, "/json/", "\"status\":\"fail\""},
        {"lookup-status", "success", 200, "/json/", "\"status\":\"success\""},
        {"ad-fill", "banner=0", 200, "/adserver/banner", "{\"fill\":false}"},
        {"ad-fill", "banner=1", 200, "/adserver/banner", "\"fill\":true"},
        // Not a share: refused, and the fill stays as it was.
        {"ad-fill", "banner=nan", 400, "/adserver/banner", "\"fill\":true"},
        {"ad-fill", "banner=1.5", 400, nullptr, ""},
        {"ad-fill", "poster=0", 400, nullptr, ""},
        {"ad-fill", "banner", 400, nullptr, ""},
        {"ad-latency", "0", 200, nullptr, ""},
        {"ad-latency", "600000", 200, nullptr, ""},
        // Not a latency: refused, where a lenient reading took it as some other number.
        {"ad-latency", "soon", 400, nullptr, ""},
        {"ad-latency", "2000ms", 400, nullptr, ""},
        {"ad-latency", "-5", 400, nullptr, ""},
        {"ad-latency", "99999999999", 400, nullptr, ""},
        {"ad-latency", "", 400, nullptr, ""},
        {"ad-latency", "0", 200, "/adserver/video", "\"fill\":true"}, // back to no delay
        {"restart", "", 404, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.value);
        auto res = client.Post(std::string(ControlCommand::pathPrefix) + c.command, c.value, "text/plain");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status) << res->body;
        if (c.status == 404) {
            EXPECT_NE(res->body.find("ad-latency"), std::string::npos) << res->body;
        }
        if (c.status == 400) {
            EXPECT_NE(res->body.find('"'), std::string::npos) << "quotes what it refused: " << res->body;
        }
        if (c.path) {
            EXPECT_NE(body(c.path).find(c.expectPart), std::string::npos) << body(c.path);
        }
    }
}

TEST(DevServerControl, CommandLineRefusesAnAdLatencyThatIsNoNumberOfMilliseconds) {
    for (const char* value : {"nan", "1e300", "-1", "abc"}) {
        SCOPED_TRACE(value);
        std::string command = "timeout 20 " + std::string(DEVSERVER_EXE) + " --port 0 --ad-latency " + value + " 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[512];
        std::string out;
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        const int status = ::pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), 2) << out;
        EXPECT_NE(out.find("ad latency"), std::string::npos) << out;
    }
}

// Answering without a socket is what the request fuzzing stands on: it must
// answer as a connection is answered.
TEST(DevServerControl, AnswersARequestHeldInMemory) {
    DevServer server(DevServer::Options{});
    server.setDocument("/index.plist", "<dict/>");
    ASSERT_TRUE(server.addFault("/gone.plist=reset"));
    struct Case {
        std::string request;
        const char* startsWith;
        const char* part;
    };
    const Case cases[] = {
        {"GET /index.plist HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK\r\n", "<dict/>"},
        {"GET /index.plist HTTP/1.1\r\nRange: bytes=1-3\r\n\r\n", "HTTP/1.1 206", "dic"},
        {"POST /_control/country HTTP/1.1\r\nOrigin: http://evil.example\r\nContent-Length: 2\r\n\r\nIN",
         "HTTP/1.1 403", "own pages"},
        {"GET /gone.plist HTTP/1.1\r\n\r\n", "", ""}, // reset: nothing at all
        {"GET /index.plist HTTP/1.1\r\nHost: x\r\n", "", ""}, // never ends: nothing to answer
        {"GET /index.plist HTTP/1.1\r\nX: " + std::string(70000, 'x'), "HTTP/1.1 431", ""}, // head too large
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.substr(0, 80));
        const std::string out = server.answer(c.request);
        EXPECT_EQ(out.rfind(c.startsWith, 0), 0u) << out;
        EXPECT_NE(out.find(c.part), std::string::npos) << out;
        if (!*c.startsWith) {
            EXPECT_EQ(out, "");
        }
    }
}

} // namespace
