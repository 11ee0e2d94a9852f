#pragma once
// The controller tests' common ground: a development server over the example
// documents, one store that outlives application starts, and the log.
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "tests/game/remote/RemoteHarness.h"
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace remote_test {

using wn::devserver::DevServer;

inline std::string readExample(const std::string& relative) {
    std::ifstream in(WORDNEST_SOURCE_DIR "/content/remote/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A flat property list of string values, in the given order.
inline std::string flatPlist(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : pairs)
        s += "\t<key>" + k + "</key>\n\t<string>" + v + "</string>\n";
    return s + "</dict>\n</plist>\n";
}

inline std::unique_ptr<DevServer> startServer(const std::string& country = "DE") {
    DevServer::Options o;
    o.root = WORDNEST_SOURCE_DIR "/content/remote";
    o.country = country;
    auto server = std::make_unique<DevServer>(o);
    std::string error;
    EXPECT_TRUE(server->start(&error)) << error;
    return server;
}

// An address where nothing listens: a port that was just free.
inline std::string deadAddress(const std::string& path) {
    DevServer probe({});
    probe.start();
    const std::string url = probe.url(path);
    probe.stop();
    return url;
}

class RemoteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wn::log::setEchoToStderr(false);
        server = startServer();
    }

    // One application start whose controller uses `server` for everything.
    PlistORBControler& start(GameRun& run, std::string indexUrl = {}, std::string lookupEndpoint = {}) {
        if (indexUrl.empty()) indexUrl = server->url("/index.plist");
        if (lookupEndpoint.empty()) lookupEndpoint = server->baseUrl();
        return run.startController([indexUrl, lookupEndpoint](PlistORBControler& c) {
            c.serverUrl1 = indexUrl;
            c.ipLookupEndpoint = lookupEndpoint;
            c.feedbackFormUrl = "http://127.0.0.1:9/feedback-setting";
        });
    }

    std::string lookupUrl() const { return server->url("/json/?fields=status,message,countryCode"); }

    int gameDataHits() const {
        int n = 0;
        for (auto name : PlistORBControler::gameDataNames)
            n += server->hits("/gamedata/" + std::string(name) + ".plist");
        return n;
    }

    wn::MemoryPreferenceStore prefs;
    std::unique_ptr<DevServer> server;
    wn::log::Capture log;
};

} // namespace remote_test
