// The browser build is played from the development server: its page, script,
// wasm and data must arrive with the types a browser insists on, nothing
// outside the web folder may be reached through it, and a page from another
// origin must be allowed to read every answer.
#include "tools/devserver/DevServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using wn::devserver::DevServer;

namespace {

void writeFile(const fs::path& p, const std::string& body) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << body;
}

// A web folder beside a secret it must not give away:
//   TMP/web/{index.html, wordnest.js, wordnest.wasm, wordnest.data, assets/a.png, sub/}
//   TMP/secret.txt, TMP/web/out -> ../secret.txt, TMP/web/outdir -> .., TMP/web/in -> wordnest.js
class WebFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("devserver-web-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        web = base / "web";
        writeFile(web / "index.html", "<!doctype html><title>page</title>{{server}}");
        writeFile(web / "wordnest.js", "var Module = {at: '{{server}}'};");
        writeFile(web / "wordnest.wasm", std::string("\0asm\1\0\0\0", 8));
        writeFile(web / "wordnest.data", std::string(3000, '\x7f'));
        writeFile(web / "assets" / "a.png", "\x89PNG");
        fs::create_directories(web / "sub");
        writeFile(base / "secret.txt", "secret");
        fs::create_symlink("../secret.txt", web / "out");
        fs::create_directory_symlink("..", web / "outdir");
        fs::create_symlink("wordnest.js", web / "in");

        DevServer::Options o;
        o.root = WORDNEST_SOURCE_DIR "/content/remote";
        o.web = web;
        server = std::make_unique<DevServer>(o);
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_url_encode(false); // the paths go out exactly as written
    }
    void TearDown() override {
        client.reset();
        server.reset();
        fs::remove_all(base);
    }
    fs::path base, web;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(WebFolder, ServesTheBuildWithTheTypesBrowsersNeed) {
    struct Case {
        const char* path;
        const char* type;
        std::string body;
    };
    const Case cases[] = {
        // The page at "/" and by its name; the game's files untouched by the
        // "{{server}}" filling the remote documents get.
        {"/", "text/html", "<!doctype html><title>page</title>{{server}}"},
        {"/index.html", "text/html", "<!doctype html><title>page</title>{{server}}"},
        {"/wordnest.js", "text/javascript", "var Module = {at: '{{server}}'};"},
        {"/wordnest.js?v=2", "text/javascript", "var Module = {at: '{{server}}'};"},
        {"/wordnest.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8)},
        {"/wordnest.data", "application/octet-stream", std::string(3000, '\x7f')},
        {"/assets/a.png", "image/png", "\x89PNG"},
        {"/in", "text/javascript", "var Module = {at: '{{server}}'};"}, // a link inside is fine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto res = client->Get(c.path);
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    }
    // The remote documents are still there, after the web folder, with the address filled in.
    auto doc = client->Get("/index.plist");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->status, 200);
    EXPECT_NE(doc->body.find(server->baseUrl()), std::string::npos);
}

TEST_F(WebFolder, RefusesEveryPathOutOfTheFolderAndListsNoFolder) {
    const char* paths[] = {
        "/../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E/secret.txt",
        "/.%2e/secret.txt",
        "/assets/../../secret.txt",
        "/assets/%2e%2e/%2e%2e/secret.txt",
        "/..%2fsecret.txt",
        "/%2f..%2fsecret.txt",
        "//etc/passwd",
        "/%2fetc/passwd",
        "/..\\secret.txt",
        "/%5c..%5csecret.txt",
        "/out",               // a link to a file outside
        "/outdir/secret.txt", // through a link to a folder outside
        "/index.html%00.png",
        "/sub",
        "/sub/",
        "/assets/",
        "/missing.wasm",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        auto res = client->Get(path);
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_TRUE(res->status == 404 || res->status == 403 || res->status == 400) << res->status;
        EXPECT_EQ(res->body.find("secret"), std::string::npos);
        EXPECT_EQ(res->body.find("root:"), std::string::npos);
        EXPECT_EQ(res->body.find("wordnest.js"), std::string::npos); // no listing
    }
}

TEST_F(WebFolder, PicksThePageAtTheTop) {
    EXPECT_EQ(DevServer::webIndexOf(web), "index.html");
    fs::remove(web / "index.html");
    writeFile(web / "wordnest.html", "<p>game</p>");
    EXPECT_EQ(DevServer::webIndexOf(web), "wordnest.html");
    auto res = client->Get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "<p>game</p>");
    writeFile(web / "other.html", "<p>other</p>");
    EXPECT_EQ(DevServer::webIndexOf(web), ""); // two pages, none chosen
    EXPECT_EQ(client->Get("/")->status, 404);
    EXPECT_EQ(DevServer::webIndexOf(base / "missing"), "");
}

// A page from another origin reads every answer outside the control endpoints,
// the failing ones too, and its preflight is answered.
TEST(DevServerCors, EveryAnswerAllowsAnyOrigin) {
    DevServer::Options o;
    o.root = WORDNEST_SOURCE_DIR "/content/remote";
    DevServer server(o);
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    ASSERT_TRUE(server.addFault("/WordnestInfo.plist=status:500", &error)) << error;
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Headers origin = {{"Origin", "http://127.0.0.1:1"}};
    struct Case {
        const char* path;
        int status;
    };
    const Case cases[] = {{"/index.plist", 200},     {"/json/?fields=status", 200},
                          {"/adserver/banner", 200}, {"/WordnestInfo.plist", 500},
                          {"/missing.plist", 404},   {"/../settings.json", 404}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto res = client.Get(c.path, origin);
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    }
    const httplib::Headers preflight = {{"Origin", "http://127.0.0.1:1"},
                                        {"Access-Control-Request-Method", "GET"},
                                        {"Access-Control-Request-Headers", "content-type"}};
    auto res = client.Options("/ads/AdsIndex.plist", preflight);
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 204);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    const std::string methods = res->get_header_value("Access-Control-Allow-Methods");
    for (const char* m : {"GET", "POST", "OPTIONS"})
        EXPECT_NE(methods.find(m), std::string::npos) << methods;
    EXPECT_NE(res->get_header_value("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);
    EXPECT_EQ(server.hits("/ads/AdsIndex.plist"), 0); // a preflight is not a request for the path
}

// The control endpoints change what every client gets: a page of another site
// must not reach them through a browser, neither directly nor after a
// preflight, while curl and the game (no Origin) and the server's own pages
// keep working.
TEST(DevServerCors, ControlEndpointsAnswerOnlyTheirOwnOriginOrNone) {
    DevServer server(DevServer::Options{});
    server.setDocument("/index.plist", "<dict/>");
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    httplib::Client client("127.0.0.1", server.port());
    const std::string port = std::to_string(server.port());
    const std::string other = std::to_string(server.port() == 1 ? 2 : server.port() - 1);
    struct Case {
        std::optional<std::string> origin; // nullopt: no Origin header at all
        bool allowed;
    };
    const Case cases[] = {
        {std::nullopt, true},
        {"http://127.0.0.1:" + port, true},
        {"http://localhost:" + port, true},
        {"http://127.0.0.1:" + other, false},     // the browser build on another port
        {"https://127.0.0.1:" + port, false},     // another scheme is another origin
        {"http://127.0.0.1", false},              // no port: port 80
        {"http://127.0.0.1:" + port + ".evil.example", false},
        {"http://evil.example:" + port, false},   // a rebound name reaching loopback
        {"http://evil.example", false},
        {"null", false},                          // a sandboxed frame or a file:// page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin ? "Origin: \"" + *c.origin + "\"" : std::string("no Origin"));
        httplib::Headers headers;
        if (c.origin) headers.emplace("Origin", *c.origin);

        server.clearFaults();
        auto set = client.Post("/_control/fault", headers, "/index.plist=status:503", "text/plain");
        ASSERT_TRUE(set) << httplib::to_string(set.error());
        EXPECT_EQ(set->status, c.allowed ? 200 : 403);
        EXPECT_FALSE(set->has_header("Access-Control-Allow-Origin"));
        auto doc = client.Get("/index.plist");
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->status, c.allowed ? 503 : 200) << "the fault was " << (c.allowed ? "not " : "") << "set";

        httplib::Headers preflight = headers;
        preflight.emplace("Access-Control-Request-Method", "POST");
        preflight.emplace("Access-Control-Request-Headers", "content-type");
        auto pre = client.Options("/_control/fault", preflight);
        ASSERT_TRUE(pre) << httplib::to_string(pre.error());
        EXPECT_EQ(pre->status, c.allowed ? 204 : 403);
        EXPECT_FALSE(pre->has_header("Access-Control-Allow-Origin"));
        EXPECT_FALSE(pre->has_header("Access-Control-Allow-Methods"));
    }
    server.clearFaults();
    // Everything else still answers any origin.
    auto doc = client.Get("/index.plist", {{"Origin", "http://evil.example"}});
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->status, 200);
    EXPECT_EQ(doc->get_header_value("Access-Control-Allow-Origin"), "*");
}

// The command line: `devserver --web DIR` prints where to play, and refuses a
// folder that is not a build.
std::string run(const std::string& command, int& status) {
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), int(buf.size()), p))
        out += buf.data();
    status = ::pclose(p);
    return out;
}

TEST(DevServerCommandLine, RefusesAWebFolderThatIsNoBuild) {
    const fs::path empty = fs::temp_directory_path() / ("devserver-noweb-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    int status = 0;
    std::string out = run(std::string(DEVSERVER_EXE) + " --port 0 --web " + empty.string(), status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("no index.html"), std::string::npos) << out;
    out = run(std::string(DEVSERVER_EXE) + " --port 0 --web " + (empty / "missing").string(), status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("is not a folder"), std::string::npos) << out;
    fs::remove_all(empty);
}

TEST(DevServerCommandLine, PrintsTheAddressToPlayAt) {
    const fs::path web = fs::temp_directory_path() / ("devserver-web-cli-" + std::to_string(::getpid()));
    writeFile(web / "index.html", "<p>play</p>");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(DEVSERVER_EXE, DEVSERVER_EXE, "--port", "0", "--web", web.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    // Reads the banner up to the address, then plays the page from it.
    std::string banner;
    std::smatch m;
    const std::regex play("play the browser build from .* at (http://127\\.0\\.0\\.1:([0-9]+)/)\n");
    char buf[256];
    ssize_t n;
    while (!std::regex_search(banner, m, play) && (n = ::read(out[0], buf, sizeof buf)) > 0)
        banner.append(buf, size_t(n));
    ::close(out[0]);
    bool found = std::regex_search(banner, m, play);
    if (found) {
        httplib::Client client("127.0.0.1", std::stoi(m[2]));
        auto res = client.Get("/");
        EXPECT_TRUE(res && res->status == 200 && res->body == "<p>play</p>");
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(found) << banner;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status; // Ctrl-C / kill stops it cleanly
    fs::remove_all(web);
}

} // namespace
