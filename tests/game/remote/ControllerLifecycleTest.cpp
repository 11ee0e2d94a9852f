// The controller as a long-lived object: one instance across scene loads, its
// settings from the content folder, and the game-data component's start state.
#include "game/core/SharedPreferences.h"
#include "game/remote/GameSettings.h"
#include "game/remote/PlistDataBinary.h"
#include "tests/game/remote/RemoteFixture.h"

#include <cstdlib>
#include <filesystem>

namespace remote_test {
namespace {

namespace fs = std::filesystem;

// A folder that lives as long as the object. Declare it before the GameRun that reads it, so that
// it is destroyed after the run, and do not copy it: both copies would delete the same folder.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp overwrites the six X's in place with a unique ending, so the pattern has to be a
        // writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "wordnest-remote-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    // Creates the folders on the way, so "PlistBackupFiles/1-Taco.plist" needs no preparation.
    // Binary mode keeps the text byte for byte, which matters where a test counts lines.
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << text;
    }
};

TEST_F(RemoteTest, OneControllerSurvivesSceneLoadsAndACopyRemovesItself) {
    GameRun run(prefs);
    PlistORBControler& first = start(run);
    // The Menu scene builds a controller of its own, so loading it while the first one lives
    // produces the duplicate.
    run.scenes.registerScene("Menu", [this](wn::Scene& s) {
        auto& copy = s.createObject("RemoteConfig").addComponent<PlistORBControler>();
        // The copy gets a working address on purpose: if it started a chain before removing
        // itself, the server would count a second hit.
        copy.serverUrl1 = server->url("/index.plist");
    });
    ASSERT_TRUE(run.runStartup());
    ASSERT_TRUE(run.scenes.loadScene("Menu"));
    // The load was only requested above; these frames let it take place and let the copy remove
    // itself.
    for (int i = 0; i < 5; ++i)
        run.frame();

    EXPECT_EQ(PlistORBControler::instance, &first);
    // The survivor belongs to the persistent scene, which is why replacing the active scene does
    // not destroy it.
    EXPECT_EQ(first.object().scene(), &run.scenes.persistentScene());
    EXPECT_EQ(run.scenes.activeScene()->name(), "Menu");
    EXPECT_EQ(run.scenes.activeScene()->findPath("RemoteConfig"), nullptr) << "the copy's object was removed";
    EXPECT_EQ(server->hits("/index.plist"), 1) << "the chain runs once per application start";
    EXPECT_EQ(server->hits("/json/"), 1);
    EXPECT_TRUE(run.platform.keepAwake());
}

TEST_F(RemoteTest, AddressesComeFromTheSettingsFile) {
    TempFolder content;
    // The keys come from the GameSettings constants, so the file always matches the names the game
    // reads. The slash added after the base URL is the input for the lookup check below.
    content.write("settings.json", "{\n  \"" + std::string(GameSettings::remoteConfigIndexUrl) + "\": \"" +
                                       server->url("/index.plist") + "\",\n  \"" +
                                       std::string(GameSettings::ipLookupEndpoint) + "\": \"" +
                                       server->baseUrl() + "/\",\n  \"" +
                                       std::string(GameSettings::feedbackFormUrl) +
                                       "\": \"https://example.com/feedback\"\n}\n");
    // The document has to be in place before the run starts, since the startup chain fetches it.
    server->setDocument("/WordnestInfo.plist", flatPlist({{"CanRate_", "YES"}}));
    GameRun run(prefs, content.path);
    PlistORBControler& c = run.startController();
    ASSERT_TRUE(run.runStartup());
    EXPECT_EQ(c.serverUrl1, server->url("/index.plist"));
    // Remote shows that the address was really used and the configuration arrived, not merely that
    // a field was filled in.
    EXPECT_EQ(c.outcome(), PlistORBControler::Outcome::Remote);
    // The endpoint's trailing slash does not double up before the lookup path.
    EXPECT_EQ(c.ipLoockUpAddress, lookupUrl());
    EXPECT_EQ(server->hits("/json/"), 1);
    EXPECT_EQ(c.emailPageLink, "https://example.com/feedback");
}

// The browser build is served from wherever its folder is hosted: in a page,
// settings.web.json's paths are taken on the page's origin and stand over the
// desktop's addresses (here a dead port); without a page they are not read.
TEST_F(RemoteTest, InAPageTheAddressesFollowItsOrigin) {
    TempFolder content;
    // Nothing is expected to answer on port 1, so a run that used these desktop addresses would
    // end Offline instead of Remote.
    content.write("settings.json", "{\"remoteConfigIndexUrl\": \"http://127.0.0.1:1/index.plist\", "
                                   "\"ipLookupEndpoint\": \"http://127.0.0.1:1\", "
                                   "\"feedbackFormUrl\": \"http://127.0.0.1:1/feedback.html\"}");
    content.write("settings.web.json", "{\"remoteConfigIndexUrl\": \"/index.plist\", \"ipLookupEndpoint\": \"/\", "
                                       "\"feedbackFormUrl\": \"/feedback.html\"}");
    server->setDocument("/WordnestInfo.plist", flatPlist({{"CanRate_", "YES"}}));
    // The origin is static state read when the run loads its settings, so it is set before the
    // GameRun exists.
    ASSERT_TRUE(GameSettings::setPageOrigin(server->baseUrl()));
    {
        // The scope ends the first run completely before the second one starts on the same folder
        // and store.
        GameRun run(prefs, content.path);
        PlistORBControler& c = run.startController();
        ASSERT_TRUE(run.runStartup());
        EXPECT_EQ(c.serverUrl1, server->url("/index.plist"));
        EXPECT_EQ(c.ipLoockUpAddress, lookupUrl());
        EXPECT_EQ(c.emailPageLink, server->url("/feedback.html"));
        EXPECT_EQ(c.outcome(), PlistORBControler::Outcome::Remote);
        EXPECT_EQ(server->hits("/index.plist"), 1);
        EXPECT_EQ(server->hits("/json/"), 1);
    }
    // Removes what the first run stored, so the second cannot draw its result from it.
    prefs.deleteAll();
    GameSettings::clearOverrides(); // the desktop: no page
    {
        GameRun run(prefs, content.path);
        PlistORBControler& c = run.startController();
        ASSERT_TRUE(run.runStartup());
        EXPECT_EQ(c.serverUrl1, "http://127.0.0.1:1/index.plist");
        EXPECT_EQ(c.outcome(), PlistORBControler::Outcome::Offline);
        // The server's count carries over from the first run, so 1 means that the second run added
        // no request.
        EXPECT_EQ(server->hits("/index.plist"), 1) << "the desktop does not read the page's settings";
    }
}

TEST(PageAddresses, PathsAreTakenOnThePageOriginOnly) {
    wn::log::Capture log;
    struct Case {
        const char* origin; // nullptr: the desktop
        const char* value;
        const char* address; // "" when refused
    };
    // An origin completes only a value that starts with a single slash. A full web address passes
    // unchanged with or without a page, while a path without a page has nothing to stand on and is
    // refused.
    const Case cases[] = {
        {"http://127.0.0.1:9001", "/index.plist", "http://127.0.0.1:9001/index.plist"},
        {"https://play.example.com", "/ads/Ad0.jpg", "https://play.example.com/ads/Ad0.jpg"},
        {"http://[::1]:8080", "/", "http://[::1]:8080/"},
        {"http://127.0.0.1:9001", "https://cdn.example.com/x", "https://cdn.example.com/x"}, // set otherwise
        {"http://127.0.0.1:9001", "//evil.example/x", ""}, // another host, not a path
        {"http://127.0.0.1:9001", "index.plist", ""},
        {nullptr, "/index.plist", ""},
        {nullptr, "http://127.0.0.1:8765/index.plist", "http://127.0.0.1:8765/index.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.origin ? c.origin : "desktop") + " " + c.value);
        // The origin outlives a round. Without this the desktop cases, which set none, would
        // inherit the one before.
        GameSettings::clearOverrides();
        if (c.origin) {
            ASSERT_TRUE(GameSettings::setPageOrigin(c.origin));
        }
        GameSettings s = GameSettings::parse("{\"a\": \"" + std::string(c.value) + "\"}", "settings.json");
        // The default "none" differs from the refused result: an empty address means that the
        // value was there and was turned down, not that the setting was missing.
        EXPECT_EQ(s.getAddress("a", "none"), c.address);
    }
    // Only scheme, host and port make an origin; "null" is a file:// page's.
    GameSettings::clearOverrides();
    // Each entry breaks one part of the form: no scheme or host, a path or query after the host, a
    // space in the name, or a scheme other than http and https.
    for (const char* bad : {"null", "", "file://", "http://host/path", "http://host?x", "javascript:alert(1)",
                            "http://host name", "ftp://host"}) {
        EXPECT_FALSE(GameSettings::setPageOrigin(bad)) << bad;
        // A refused origin must leave nothing behind; it was empty before the loop, so it has to
        // be empty after every attempt.
        EXPECT_EQ(GameSettings::pageOrigin(), "") << bad;
    }
}

TEST_F(RemoteTest, WithoutSettingsTheGameStartsOffline) {
    TempFolder content; // no settings.json
    GameRun run(prefs, content.path);
    PlistORBControler& c = run.startController();
    ASSERT_TRUE(run.runStartup());
    EXPECT_EQ(c.outcome(), PlistORBControler::Outcome::Offline);
    EXPECT_TRUE(log.contains("Resource not found: settings"));
    // The offline start still runs to its end and leaves its default of 5 in the store.
    EXPECT_EQ(prefs.getInt(SharedPreferences::rateCounter), 5);
}

// A settings file that is missing, broken or holds a field of the wrong type
// names the file and the field; nothing reaches the log as a bare network
// error about an empty address.
TEST_F(RemoteTest, SettingsFaultsNameTheFileAndTheField) {
    // The expected entries are parts of log lines, and every one of them has to appear. A null
    // text stands for no file at all, which is a different fault from a file that cannot be
    // parsed.
    struct Case {
        const char* name;
        const char* text; // null: no file
        std::vector<std::string> expected;
    };
    const std::string index = std::string(GameSettings::remoteConfigIndexUrl);
    const Case cases[] = {
        {"no file",
         nullptr,
         {"settings.json: missing or unreadable",
          "settings.json: setting \"remoteConfigIndexUrl\" is missing"}},
        {"not JSON",
         "{\n  \"remoteConfigIndexUrl\": \"http://x\",\n  oops\n}\n",
         {"settings.json line 3: not valid JSON", "setting \"ipLookupEndpoint\" is missing"}},
        {"a field missing",
         "{\"remoteConfigIndexUrl\": \"http://127.0.0.1:1/index.plist\", \"feedbackFormUrl\": \"http://x\"}",
         {"settings.json: setting \"ipLookupEndpoint\" is missing"}},
        {"a field of the wrong type",
         "{\"remoteConfigIndexUrl\": 8765, \"ipLookupEndpoint\": \"http://127.0.0.1:1\", "
         "\"feedbackFormUrl\": \"http://x\"}",
         {"settings.json: setting \"remoteConfigIndexUrl\" is not a string"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder content;
        if (c.text) content.write("settings.json", c.text);
        // Drops the lines of the case before, so that each case is judged on its own messages.
        log.clear();
        {
            // The run ends with this scope, so the log read below also holds whatever was written
            // while it shut down.
            GameRun run(prefs, content.path);
            run.startController();
            ASSERT_TRUE(run.runStartup());
        }
        for (const std::string& line : c.expected)
            EXPECT_TRUE(log.contains(line)) << line << "\n" << log.all();
        // Two colons with nothing between them are the mark of a warning about an empty address.
        EXPECT_FALSE(log.contains("warning: : ")) << log.all();
    }
}

// An address setting that is no web address (a file, another protocol, a
// bare path) is one line naming the file, the setting, its value and what the
// game does instead; no request is tried with it, so no "unsupported
// protocol" line follows.
TEST_F(RemoteTest, AnAddressSettingThatIsNoWebAddressIsNamedOnce) {
    // Each case spoils one of the two addresses and keeps the other good, so the outcome can be
    // traced to a single setting. A bad index means Offline; a bad lookup still lets the
    // configuration arrive.
    struct Case {
        const char* name;
        std::string index, lookup;
        std::string expected;
        PlistORBControler::Outcome outcome;
    };
    const std::string goodIndex = server->url("/index.plist");
    const std::string goodLookup = server->baseUrl();
    const Case cases[] = {
        {"index as a file", "file:///etc/passwd", goodLookup,
         "settings.json: setting \"remoteConfigIndexUrl\" is \"file:///etc/passwd\", not an http or https "
         "address; the remote configuration is not fetched and its offline defaults are used",
         PlistORBControler::Outcome::Offline},
        {"index over ftp", "ftp://127.0.0.1/index.plist", goodLookup,
         "setting \"remoteConfigIndexUrl\" is \"ftp://127.0.0.1/index.plist\", not an http or https address",
         PlistORBControler::Outcome::Offline},
        {"lookup as a bare path", goodIndex, "/srv/geo",
         "settings.json: setting \"ipLookupEndpoint\" is \"/srv/geo\", not an http or https address; no "
         "country lookup unless the remote configuration names one; the country is taken as PK",
         PlistORBControler::Outcome::Remote},
    };
    server->setDocument("/WordnestInfo.plist", flatPlist({{"CanRate_", "YES"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder content;
        content.write("settings.json", "{\"remoteConfigIndexUrl\": \"" + c.index +
                                           "\", \"ipLookupEndpoint\": \"" + c.lookup +
                                           "\", \"feedbackFormUrl\": \"https://example.com/f\"}");
        log.clear();
        // The server counts over all cases, so the check below compares with the count before this
        // run instead of with zero.
        const int lookupsBefore = server->hits("/json/");
        {
            GameRun run(prefs, content.path);
            PlistORBControler& controller = run.startController();
            ASSERT_TRUE(run.runStartup());
            EXPECT_EQ(controller.outcome(), c.outcome);
            // Only the case with the bad lookup address gets here: no request may go out, and the
            // country falls back to PK.
            if (c.lookup != goodLookup) {
                EXPECT_EQ(server->hits("/json/"), lookupsBefore) << "no lookup is sent";
                EXPECT_EQ(controller.ipDat.countryCode, "PK");
            }
        }
        EXPECT_TRUE(log.contains(c.expected)) << log.all();
        // Exactly one line for the bad setting: none would hide the fault, and two would mean that
        // it was reported again at a later step.
        EXPECT_EQ(log.count("not an http or https address"), 1) << log.all();
        EXPECT_FALSE(log.contains("unsupported protocol")) << log.all();
        // Clears what this run stored, as a configuration kept from one case could change the
        // outcome of the next.
        prefs.deleteAll();
    }
}

TEST(PlistDataBinary, StartStateAndBackupDocuments) {
    // The files are written in the reverse of their name order, so the check at the end shows that
    // they are loaded sorted by name and not by creation.
    TempFolder content;
    content.write("PlistBackupFiles/1-Taco.plist", "taco");
    content.write("PlistBackupFiles/0-FastFood.plist", "fast food");
    wn::MemoryPreferenceStore prefs;
    GameRun run(prefs, content.path);
    // The flag is static and survives runs. Setting it first makes the later check for false prove
    // that the component resets it.
    PlistDataBinary::isDataSet = true; // left over from an earlier run
    run.scenes.registerScene(
        "Boot", [](wn::Scene& s) { s.createObject("GameData").addComponent<PlistDataBinary>(); });
    run.scenes.loadSceneNow("Boot");
    for (int i = 0; i < 3; ++i)
        run.frame();

    PlistDataBinary* d = PlistDataBinary::instance;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(PlistDataBinary::gameDataFileName, "GDF");
    EXPECT_FALSE(PlistDataBinary::isDataSet);
    EXPECT_TRUE(PlistDataBinary::dataDictionary.empty());
    // Only the first and the eighth of the nine flags start raised, so the data does not count as
    // set after the frames above.
    const std::array<bool, 9> flags{true, false, false, false, false, false, false, true, false};
    EXPECT_EQ(d->listingDataComplet, flags);
    for (const PlistRawBinaryVar& r : d->pldvar) {
        EXPECT_EQ(r.version, "V0.0");
        EXPECT_TRUE(r.plistTargets.empty());
    }
    EXPECT_EQ(d->defaultDataFiles, (std::vector<std::string>{"fast food", "taco"}));

    // The rule that would make the data count as set, were the other flags ever raised.
    d->listingDataComplet.fill(true);
    // The component looks at its flags as frames pass: with all nine raised, one frame is enough
    // to turn isDataSet true.
    run.frame();
    EXPECT_TRUE(PlistDataBinary::isDataSet);
}

} // namespace
} // namespace remote_test
