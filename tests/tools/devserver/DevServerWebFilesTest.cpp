// The browser build's folder as a static host serves it: a precompressed copy
// when the client takes its coding (and never one it does not), a strong ETag
// and 304 for a copy the client has, a year of caching only for names that
// change with their bytes, and the types a browser insists on.
#include "tools/devserver/DevServer.h"
#include "tools/devserver/WebFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using wn::devserver::DevServer;
using wn::devserver::WebFiles;

namespace {

void writeFile(const fs::path& p, const std::string& body) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << body;
}

// An answer as the client reads it off the wire.
struct Reply {
    int status = 0;
    std::multimap<std::string, std::string> headers; // names in lower case
    std::string body;

    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    std::size_t count(const std::string& name) const { return headers.count(name); }

    static Reply parse(const std::string& bytes) {
        Reply r;
        const std::size_t end = bytes.find("\r\n\r\n");
        if (end == std::string::npos || bytes.rfind("HTTP/1.1 ", 0) != 0) return r;
        r.status = std::stoi(bytes.substr(9, 3));
        for (std::size_t at = bytes.find("\r\n") + 2; at < end;) {
            const std::size_t eol = bytes.find("\r\n", at);
            const std::string line = bytes.substr(at, eol - at);
            at = eol + 2;
            const std::size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            for (char& c : name)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            r.headers.emplace(name, value);
        }
        r.body = bytes.substr(end + 4);
        return r;
    }
};

// A built folder as scripts/build-web lays it out: hashed names with their
// .gz and .br copies, the page and service worker under plain names, a picture
// with no copies. The copies hold marker bytes, so the test sees which file went out.
class BuiltFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("devserver-built-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        web = base / "web";
        for (const auto& [name, body] : files) {
            writeFile(web / name, body);
            if (name.find(".png") == std::string::npos) {
                writeFile(web / (name + ".gz"), "gz:" + body);
                writeFile(web / (name + ".br"), "br:" + body);
            }
        }
        DevServer::Options o;
        o.web = web;
        server = std::make_unique<DevServer>(o);
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(base);
    }

    Reply get(const std::string& path, const std::string& extraHeaders = {}, const std::string& method = "GET") {
        return Reply::parse(server->answer(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
                                           "\r\n"));
    }

    const std::map<std::string, std::string> files = {
        {"index.html", "<!doctype html><p>page</p>"},
        {"sw.js", "self.addEventListener('fetch', () => {});"},
        {"manifest.webmanifest", "{\"name\": \"Wordnest\"}"},
        {"wordnest.0123abcdef.js", "var Module = {};"},
        {"wordnest.0123abcdef.wasm", std::string("\0asm\1\0\0\0", 8)},
        {"wordnest.fedcba9876.data", std::string(5000, '\x7f')},
        {"sounds.0a1b2c3d4e.json", "{\"tap\": 1}"},
        {"tap.99aa88bb77.ogg", "OggS"},
        {"icon-192.5555666677.png", "\x89PNG"},
    };
    fs::path base, web;
    std::unique_ptr<DevServer> server;
};

TEST_F(BuiltFolder, SendsTheCopyOfTheCodingTheClientTakes) {
    struct Case {
        const char* acceptEncoding; // nullptr: no header
        const char* coding;         // "" for the file itself
    };
    const Case cases[] = {
        {nullptr, ""},
        {"", ""},
        {"identity", ""},
        {"gzip", "gzip"},
        {"gzip, deflate", "gzip"},
        {"br", "br"},
        {"gzip, deflate, br", "br"}, // brotli wins a tie
        {"br;q=0.5, gzip", "gzip"},
        {"GZIP;Q=0.8, br;q=0.9", "br"},
        {"br;q=0, gzip;q=0", ""},
        {"gzip;q=0, *", "br"},
        {"*;q=0.3, gzip;q=0.2", "br"},
        {"deflate, compress", ""},
        {"gzip;q=0.5, identity;q=1", ""}, // plain rated above both
        {"gzip;q=abc", ""},               // a broken rating counts as a refusal
        {"gzip;q=2", ""},
        {"xgzip, gzipx", ""},
    };
    for (const auto& [name, body] : files) {
        const bool hasCopies = name.find(".png") == std::string::npos;
        for (const Case& c : cases) {
            SCOPED_TRACE(name + " with Accept-Encoding " + (c.acceptEncoding ? "\"" + std::string(c.acceptEncoding) + "\"" : "absent"));
            const Reply r = get("/" + name, c.acceptEncoding ? "Accept-Encoding: " + std::string(c.acceptEncoding) + "\r\n" : "");
            ASSERT_EQ(r.status, 200);
            const std::string coding = hasCopies ? c.coding : "";
            const std::string prefix = coding == "gzip" ? "gz:" : coding == "br" ? "br:" : "";
            EXPECT_EQ(r.body, prefix + body);
            EXPECT_EQ(r.header("content-encoding"), coding);
            EXPECT_LE(r.count("content-encoding"), 1u);
            EXPECT_EQ(r.header("vary"), "Accept-Encoding");
            EXPECT_EQ(r.header("content-length"), std::to_string(r.body.size()));
        }
    }
}

TEST_F(BuiltFolder, TypesAndCachingFollowTheFileName) {
    struct Case {
        const char* path;
        const char* type;
        std::string_view cache;
    };
    const Case cases[] = {
        {"/", "text/html", WebFiles::revalidate},
        {"/index.html", "text/html", WebFiles::revalidate},
        {"/sw.js", "text/javascript", WebFiles::revalidate},
        {"/manifest.webmanifest", "application/manifest+json", WebFiles::revalidate},
        {"/wordnest.0123abcdef.js", "text/javascript", WebFiles::immutable},
        {"/wordnest.0123abcdef.wasm", "application/wasm", WebFiles::immutable},
        {"/wordnest.fedcba9876.data", "application/octet-stream", WebFiles::immutable},
        {"/sounds.0a1b2c3d4e.json", "application/json", WebFiles::immutable},
        {"/tap.99aa88bb77.ogg", "audio/ogg", WebFiles::immutable},
        {"/icon-192.5555666677.png", "image/png", WebFiles::immutable},
    };
    for (const Case& c : cases) {
        for (const char* accept : {"", "Accept-Encoding: gzip, br\r\n"}) {
            SCOPED_TRACE(std::string(c.path) + (*accept ? " compressed" : ""));
            const Reply r = get(c.path, accept);
            ASSERT_EQ(r.status, 200);
            EXPECT_EQ(r.header("content-type"), c.type); // the file's, not its copy's
            EXPECT_EQ(r.header("cache-control"), c.cache);
            EXPECT_EQ(r.count("cache-control"), 1u);
        }
    }
    // A HEAD gets the same headers and no body.
    const Reply head = get("/wordnest.0123abcdef.wasm", "Accept-Encoding: gzip\r\n", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-encoding"), "gzip");
    EXPECT_EQ(head.header("cache-control"), WebFiles::immutable);
    EXPECT_EQ(head.body, "");
}

TEST_F(BuiltFolder, AnswersACopyTheClientHasWithNotModified) {
    const std::string path = "/wordnest.0123abcdef.js";
    const Reply plain = get(path);
    const Reply gz = get(path, "Accept-Encoding: gzip\r\n");
    const std::string tag = plain.header("etag");
    ASSERT_EQ(plain.status, 200);
    ASSERT_EQ(tag.size(), 34u) << tag; // a strong tag: no W/
    EXPECT_EQ(tag.front(), '"');
    EXPECT_NE(gz.header("etag"), tag); // each coding's bytes have their own tag
    EXPECT_EQ(get(path).header("etag"), tag);

    struct Case {
        std::string ifNoneMatch;
        std::string acceptEncoding;
        int status;
    };
    const Case cases[] = {
        {tag, "", 304},
        {"W/" + tag, "", 304},
        {"\"other\", " + tag, "", 304},
        {"*", "", 304},
        {gz.header("etag"), "gzip", 304},
        {gz.header("etag"), "", 200}, // the gzip copy's tag is not the plain file's
        {tag, "gzip", 200},
        {"\"other\"", "", 200},
        {tag.substr(0, 10) + "\"", "", 200},
        {tag.substr(1, 32), "", 200}, // unquoted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("If-None-Match: " + c.ifNoneMatch + " / Accept-Encoding: " + c.acceptEncoding);
        std::string headers = "If-None-Match: " + c.ifNoneMatch + "\r\n";
        if (!c.acceptEncoding.empty()) headers += "Accept-Encoding: " + c.acceptEncoding + "\r\n";
        const Reply r = get(path, headers);
        EXPECT_EQ(r.status, c.status);
        if (c.status == 304) {
            EXPECT_EQ(r.body, "");
            EXPECT_FALSE(r.header("etag").empty());
            EXPECT_EQ(r.header("cache-control"), WebFiles::immutable);
            EXPECT_EQ(r.header("vary"), "Accept-Encoding");
        } else {
            EXPECT_FALSE(r.body.empty());
        }
    }

    // New bytes, new tag: the old one gets the whole file again.
    const fs::path page = web / "index.html";
    const std::string pageTag = get("/").header("etag");
    writeFile(page, "<!doctype html><p>page, rebuilt</p>");
    fs::last_write_time(page, fs::last_write_time(page) + std::chrono::seconds(5));
    const Reply again = get("/", "If-None-Match: " + pageTag + "\r\n");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, "<!doctype html><p>page, rebuilt</p>");
    EXPECT_NE(again.header("etag"), pageTag);
    EXPECT_EQ(get("/", "If-None-Match: " + again.header("etag") + "\r\n").status, 304);
}

TEST_F(BuiltFolder, ACopyOlderThanItsFileIsNotSent) {
    // A rebuild wrote the page again but not its copies: they hold the old page.
    const fs::path page = web / "index.html";
    writeFile(page, "<p>new</p>");
    fs::last_write_time(page, fs::last_write_time(web / "index.html.gz") + std::chrono::seconds(5));
    const Reply r = get("/", "Accept-Encoding: gzip, br\r\n");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<p>new</p>");
    EXPECT_EQ(r.header("content-encoding"), "");

    // brotli -k keeps the file's time in whole seconds: a copy a fraction of a
    // second "older" is the same build's.
    const fs::path js = web / "sw.js";
    fs::last_write_time(web / "sw.js.br", fs::last_write_time(js) - std::chrono::milliseconds(600));
    const Reply br = get("/sw.js", "Accept-Encoding: br\r\n");
    EXPECT_EQ(br.header("content-encoding"), "br");
    EXPECT_EQ(br.body, "br:" + files.at("sw.js"));
}

TEST_F(BuiltFolder, CopiesStayInsideTheFolder) {
    // A copy that is a link out of the folder is no copy; the file itself goes out.
    writeFile(base / "secret.gz", "secret");
    fs::remove(web / "sw.js.gz");
    fs::remove(web / "sw.js.br");
    fs::create_symlink("../secret.gz", web / "sw.js.gz");
    fs::last_write_time(base / "secret.gz", fs::last_write_time(web / "sw.js") + std::chrono::seconds(5));
    const Reply r = get("/sw.js", "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, files.at("sw.js"));
    EXPECT_EQ(r.header("content-encoding"), "");
    for (const char* path : {"/../secret.gz", "/%2e%2e/secret.gz", "/sw.js.gz"}) {
        SCOPED_TRACE(path);
        const Reply out = get(path, "Accept-Encoding: gzip\r\n");
        EXPECT_EQ(out.status, 404);
        EXPECT_EQ(out.body.find("secret"), std::string::npos);
    }
}

TEST(WebFileNames, ContentHashedNamesAreTheOnesThatChangeWithTheirBytes) {
    struct Case {
        const char* name;
        bool hashed;
    };
    const Case cases[] = {
        {"wordnest.0123abcdef.wasm", true},
        {"wordnest.0123ABCDEF.js", true},
        {"wordnest.deadbeef.data", true},   // 8 digits
        {"wordnest.0123abcdef.wasm.gz", true},
        {"a.b.0123abcdef.json", true},
        {"wordnest.wasm", false},
        {"index.html", false},
        {"sw.js", false},
        {"manifest.webmanifest", false},
        {"wordnest.0123abc.wasm", false},   // too short to be a content hash
        {"wordnest.0123abcdeg.wasm", false}, // not hex
        {"0123abcdef.wasm", false},          // the hash must not be the name itself
        {"wordnest.0123abcdef", false},      // nor the extension
        {".0123abcdef.js", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebFiles::isContentHashed(c.name), c.hashed) << c.name;
}

} // namespace
