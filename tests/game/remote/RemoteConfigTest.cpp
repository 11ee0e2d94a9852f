// The start-up chain against a real server on loopback: what ends up in the
// store, on the controller and in the log for each way the chain can go.
#include "game/core/SharedPreferences.h"
#include "tests/game/remote/RemoteFixture.h"

namespace remote_test {
namespace {

using SP = SharedPreferences;
using Outcome = PlistORBControler::Outcome;

// Start-up fetches an index, then the info document it points to, then the game data, and the
// country gate runs as well; the tests compare the store, the controller, the log and the server's
// hit counts with what each route should leave. A failing index or info document gives the offline
// defaults and no game data requests, while a failing game data document only leaves its own entry
// empty. Documents and faults are set before the start. Tests that loop over cases share one store
// and one log, so they reset what would leak into the next case.
struct StoredValues {
    int popup, pause, gameLoss, gameWin;
    std::string canRate;
    int rateCounter;
};

// Checks the kind of each entry as well as its value: canRate is a String, the other five are Int.
// The fallbacks given to the reads, -1 and "absent", match no expected value, so a missing key
// can't pass for a stored 0 or "NO".
void expectStored(const wn::PreferenceStore& prefs, const StoredValues& v) {
    for (auto key : {SP::CanShowPopupAds, SP::CanShowPauseAds, SP::CanShowGameLossAds, SP::CanShowGameWinAds,
                     SP::rateCounter})
        EXPECT_EQ(prefs.kindOf(key), wn::PrefKind::Int) << key;
    EXPECT_EQ(prefs.getInt(SP::CanShowPopupAds, -1), v.popup);
    EXPECT_EQ(prefs.getInt(SP::CanShowPauseAds, -1), v.pause);
    EXPECT_EQ(prefs.getInt(SP::CanShowGameLossAds, -1), v.gameLoss);
    EXPECT_EQ(prefs.getInt(SP::CanShowGameWinAds, -1), v.gameWin);
    EXPECT_EQ(prefs.kindOf(SP::canRate), wn::PrefKind::String);
    EXPECT_EQ(prefs.getString(SP::canRate, "absent"), v.canRate);
    EXPECT_EQ(prefs.getInt(SP::rateCounter, -1), v.rateCounter);
}

// In field order: the four ad switches off, canRate "NO", rateCounter 5. The example fallback
// document holds the same values, so the store alone can't tell the two routes apart; the outcome
// does.
const StoredValues offline{0, 0, 0, 0, "NO", 5};

// What a hotel or airport network answers in place of any address until the player signs in.
constexpr const char* captivePortalPage =
    "<!DOCTYPE html>\n<html><head><title>Sign in to the network</title></head>\n"
    "<body><form action=\"/login\"><p>Accept the terms to go online.</p></form></body></html>\n";

TEST_F(RemoteTest, AllDocumentsServed) {
    GameRun run(prefs);
    PlistORBControler& c = start(run);
    ASSERT_TRUE(run.runStartup());

    EXPECT_EQ(c.outcome(), Outcome::Remote);
    expectStored(prefs, {1, 1, 1, 1, "YES", 4});
    EXPECT_EQ(c.blockedCountries, (std::vector<std::string>{"IN", "PK"}));
    EXPECT_EQ(c.ipLoockUpAddress, lookupUrl());
    EXPECT_EQ(c.emailPageLink, server->url("/feedback.html"));
    EXPECT_EQ(c.policyPopup, "YES");
    EXPECT_EQ(c.RewardedRateIos, "NO");
    EXPECT_EQ(c.directToWeb, "NO");
    EXPECT_EQ(c.isstoryEnabled, "YES");
    // The example index writes this address with a {{server}} placeholder, which has been replaced
    // by the running server's own address by the time the controller reads it.
    EXPECT_EQ(c.orbDictionary.at("23"), server->url("/WordnestInfo.plist"));

    // Fatal, because the loop below indexes dfData up to 8.
    ASSERT_EQ(c.dfData.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        const std::string name(PlistORBControler::gameDataNames[i]);
        SCOPED_TRACE(name);
        // The info document announces "v1.1" for index 0 up to "v1.9" for index 8, so a version
        // assigned to the wrong document shows up.
        EXPECT_EQ(PlistORBControler::plistVersion[i], "v1." + std::to_string(i + 1));
        EXPECT_EQ(c.dfData[i], readExample("gamedata/" + name + ".plist"));
        EXPECT_TRUE(c.downloadCompleted[i]);
        EXPECT_EQ(server->hits("/gamedata/" + name + ".plist"), 1);
    }
    EXPECT_EQ(server->hits("/index.plist"), 1);
    EXPECT_EQ(server->hits("/WordnestInfo.plist"), 1);

    EXPECT_EQ(prefs.getString(SP::MyCountryCodeis), "DE");
    EXPECT_FALSE(PlistORBControler::blockAds);
    EXPECT_TRUE(log.contains("Setting blocking to: false for country: DE"));
    EXPECT_FALSE(log.contains("download Fail"));
    // Nothing writes the stored versions: the next start downloads again.
    for (auto key : SP::PlistVersion)
        EXPECT_FALSE(prefs.hasKey(key));
}

TEST_F(RemoteTest, IndexOrInfoFailingWritesTheOfflineDefaults) {
    struct Case {
        const char* name;
        std::function<void(DevServer&)> breakIt;
        // Kept apart from breakIt because no change to the server can produce it: the start has to
        // be given a dead address instead.
        bool indexUnreachable;
        // Must appear exactly once in the log, so a failure reported twice fails the case too.
        const char* logged;
    };
    const Case cases[] = {
        {"index unreachable", [](DevServer&) {}, true, "Network: cannot reach "},
        {"index HTTP 404", [](DevServer& s) { s.addFault("/index.plist=status:404"); }, false,
         "failed to Getting orb url"},
        {"index connection reset", [](DevServer& s) { s.addFault("/index.plist=reset"); }, false,
         "failed to Getting orb url"},
        {"index that cannot be paired",
         [](DevServer& s) { s.setDocument("/index.plist", "<dict><key>23</key><key>57</key></dict>"); },
         false, "can't be read (2 keys but only 0"},
        {"index without 23 or -1",
         [](DevServer& s) {
             // The index is readable and has an address for 57, but neither the controller's own
             // number nor the fallback entry.
             s.setDocument("/index.plist", flatPlist({{"57", s.url("/gamedata/FastFood.plist")}}));
         },
         false, "no address for 23 and no fallback \"-1\""},
        {"info HTTP 500", [](DevServer& s) { s.addFault("/WordnestInfo.plist=status:500"); }, false,
         "--->> download Fail. <<---"},
        {"info larger than a document may be",
         [](DevServer& s) { s.addFault("/WordnestInfo.plist=oversize"); }, false, "too large"},
        {"info cut short", [](DevServer& s) { s.addFault("/WordnestInfo.plist=truncate"); }, false,
         "--->> download Fail. <<---"},
        {"info with a key given twice",
         [](DevServer& s) {
             // flatPlist takes a list of pairs rather than a map, so both entries reach the
             // document.
             s.setDocument("/WordnestInfo.plist", flatPlist({{"CanRate_", "YES"}, {"CanRate_", "NO"}}));
         },
         false, "\"CanRate_\" appears twice"},
        // Answers that are no property list at all fail like a broken fetch; the
        // scanner alone would read them as a document with every key missing.
        {"info answered with an empty body", [](DevServer& s) { s.setDocument("/WordnestInfo.plist", ""); },
         false, "can't be read (empty answer); using the offline defaults"},
        {"info answered with a captive portal's page",
         [](DevServer& s) { s.setDocument("/WordnestInfo.plist", captivePortalPage); }, false,
         "can't be read (not a property list: The root element is not \"plist\")"},
        {"info served cut short after a whole value",
         [](DevServer& s) {
             const std::string whole = flatPlist({{"CanRate_", "YES"}, {"Show_Popup_Ads", "0"}});
             // The 9 is the length of "</string>", so the cut falls right after the first value.
             // The pair CanRate_ and YES is complete, yet dict and plist are never closed, and the
             // whole document has to be refused.
             s.setDocument("/WordnestInfo.plist", whole.substr(0, whole.find("</string>") + 9));
         },
         false, "can't be read (not a property list: Not well-formed XML"},
        {"index answered with a captive portal's page",
         [](DevServer& s) { s.setDocument("/index.plist", captivePortalPage); }, false,
         "can't be read (not a property list: The root element is not \"plist\")"},
        {"info integer that is no number",
         [](DevServer& s) {
             // One bad number rejects the whole document: the valid CanRate_ beside it is not
             // used, and canRate ends as "NO".
             s.setDocument("/WordnestInfo.plist", flatPlist({{"CanRate_", "YES"}, {"rateCounter", "ten"}}));
         },
         false, "\"rateCounter\" is not a number (\"ten\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server drops the previous case's faults, documents and hit counts.
        server = startServer();
        c.breakIt(*server);
        log.clear();
        // Values of an earlier start must be replaced, not kept.
        prefs.setInt(SP::CanShowPopupAds, 1);
        prefs.setString(SP::canRate, "YES");
        prefs.setInt(SP::rateCounter, 12);

        GameRun run(prefs);
        // An empty string makes start use the live server's index. The lookup endpoint stays live
        // even when the index address is dead, which is why the gate below still gets its answer.
        PlistORBControler& ctl = start(run, c.indexUnreachable ? deadAddress("/index.plist") : std::string());
        ASSERT_TRUE(run.runStartup());

        EXPECT_EQ(ctl.outcome(), Outcome::Offline);
        expectStored(prefs, offline);
        EXPECT_EQ(log.count(c.logged), 1) << log.all();
        // Nine empty entries, not an empty list: the size stays fixed even though nothing was
        // fetched.
        EXPECT_EQ(ctl.dfData, std::vector<std::string>(9));
        // Settled means that nothing is pending, not that something was downloaded.
        EXPECT_TRUE(ctl.gameDataSettled());
        EXPECT_EQ(gameDataHits(), 0);
        EXPECT_EQ(ctl.blockedCountries, (std::vector<std::string>{"IN", "PK"}));
        EXPECT_EQ(ctl.ipLoockUpAddress, lookupUrl());
        // This is the feedback form address that the fixture gives the controller, used when no
        // document supplies one.
        EXPECT_EQ(ctl.emailPageLink, "http://127.0.0.1:9/feedback-setting");
        EXPECT_EQ(ctl.policyPopup, "NO");
        EXPECT_EQ(ctl.RewardedRateIos, "NO");
        // Offline values differ from those for a key missing in a readable document: directToWeb
        // is "YES" here and "NO" there, policyPopup and isstoryEnabled the other way round.
        EXPECT_EQ(ctl.directToWeb, "YES");
        EXPECT_EQ(ctl.isstoryEnabled, "YES");
        // The country gate still runs once, on the offline list.
        EXPECT_EQ(server->hits("/json/"), 1);
        EXPECT_EQ(log.count("Setting blocking to: false for country: DE"), 1);
        // The lookup has stored DE by now. If it stayed, the next case would decide from the store
        // and its count of one /json/ request would fail.
        prefs.deleteAll();
    }
}

TEST_F(RemoteTest, InfoTimingOutAfterFiveSecondsWritesTheOfflineDefaults) {
    // The answer is held back for 8000 milliseconds, well past the five-second limit, so the
    // client gives up first.
    server->addFault("/WordnestInfo.plist=delay:8000");
    GameRun run(prefs);
    PlistORBControler& c = start(run);
    ASSERT_TRUE(run.runStartup());
    EXPECT_EQ(c.outcome(), Outcome::Offline);
    expectStored(prefs, offline);
    EXPECT_TRUE(log.contains("--->> download Fail. <<---")) << log.all();
    EXPECT_TRUE(log.contains("timed out"));
    EXPECT_EQ(gameDataHits(), 0);
}

TEST_F(RemoteTest, InfoWithOnlyCanRateTakesTheValuesForMissingKeys) {
    // A single key is enough for the document to count as readable, so the outcome is Remote and
    // the other values come from the missing-key defaults.
    server->setDocument("/WordnestInfo.plist", flatPlist({{"CanRate_", "YES"}}));
    GameRun run(prefs);
    PlistORBControler& c = start(run);
    ASSERT_TRUE(run.runStartup());

    EXPECT_EQ(c.outcome(), Outcome::Remote);
    // The ad switches default to 1 and rateCounter to 10 here, against 0 and 5 offline, so the two
    // sets of defaults can't be mixed up unnoticed.
    expectStored(prefs, {1, 1, 1, 1, "YES", 10});
    EXPECT_EQ(c.blockedCountries, (std::vector<std::string>{"IN", "PK"}));
    EXPECT_EQ(c.ipLoockUpAddress, lookupUrl());
    EXPECT_EQ(c.emailPageLink, "http://127.0.0.1:9/feedback-setting");
    EXPECT_EQ(c.policyPopup, "YES");
    EXPECT_EQ(c.RewardedRateIos, "NO");
    EXPECT_EQ(c.directToWeb, "NO");
    EXPECT_EQ(c.isstoryEnabled, "NO");
    // No version keys: each version is the stored one ("V0.0" when absent), which
    // never equals the lower-case default the download compares it with.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(PlistORBControler::plistVersion[i], "V0.0");
    EXPECT_EQ(gameDataHits(), 9);
}

TEST_F(RemoteTest, IndexWithoutOwnNumberUsesTheFallbackAddress) {
    std::string index = readExample("index.plist");
    const std::string own = "\t<key>23</key>\n\t<string>{{server}}/WordnestInfo.plist</string>\n";
    // The text must match the example file to the tab and line break. If it were not found, erase
    // would be called with npos and throw; this stops the test with a clear failure first.
    ASSERT_NE(index.find(own), std::string::npos);
    index.erase(index.find(own), own.size());
    server->setDocument("/index.plist", index);

    GameRun run(prefs);
    PlistORBControler& c = start(run);
    ASSERT_TRUE(run.runStartup());
    EXPECT_EQ(server->hits("/Fallback.plist"), 1);
    EXPECT_EQ(server->hits("/WordnestInfo.plist"), 0);
    // Needed beside the stored values, which equal the offline defaults: only the outcome and the
    // hit on the fallback show that a document was read.
    EXPECT_EQ(c.outcome(), Outcome::Remote);
    expectStored(prefs, {0, 0, 0, 0, "NO", 5}); // what the fallback document says
}

TEST_F(RemoteTest, AGameDataDocumentFailsAlone) {
    // Four broken documents, one skipped by version, one whose number is missing
    // from the index (fetched from "-1"), three that work.
    std::string index = readExample("index.plist");
    const std::string desert = "\t<key>65</key>\n\t<string>{{server}}/gamedata/Desert.plist</string>\n";
    // Desert is the last game data document, index 8, so its entry below has to hold the fallback
    // document's text.
    index.erase(index.find(desert), desert.size());
    server->setDocument("/index.plist", index);
    server->addFault("/gamedata/Taco.plist=status:500");
    server->addFault("/gamedata/Seafood.plist=truncate");
    server->addFault("/gamedata/Pizza.plist=oversize");
    server->addFault("/gamedata/Chines.plist=reset");
    // The stored version equals the announced one, so the download is skipped: no request is made
    // and the entry stays empty.
    prefs.setString(SP::PlistVersion[5], "v1.6"); // what the info document announces for Indian

    GameRun run(prefs);
    PlistORBControler& c = start(run);
    ASSERT_TRUE(run.runStartup());

    EXPECT_EQ(c.outcome(), Outcome::Remote);
    // The info document was read in full, so its values stand whatever happens to the game data
    // after it.
    expectStored(prefs, {1, 1, 1, 1, "YES", 4});
    ASSERT_EQ(c.dfData.size(), 9u);
    EXPECT_EQ(c.dfData[0], readExample("gamedata/FastFood.plist"));
    // These four have the faults set above. A truncated or oversized answer leaves the entry empty
    // just as an error status does; no partial text is kept.
    for (int broken : {1, 2, 3, 4})
        EXPECT_EQ(c.dfData[size_t(broken)], "") << PlistORBControler::gameDataNames[size_t(broken)];
    EXPECT_EQ(c.dfData[5], "");
    EXPECT_EQ(server->hits("/gamedata/Indian.plist"), 0);
    EXPECT_EQ(c.dfData[6], readExample("gamedata/Hambur.plist"));
    EXPECT_EQ(c.dfData[7], readExample("gamedata/Chicken.plist"));
    EXPECT_EQ(c.dfData[8], readExample("Fallback.plist"));
    // Failed and skipped documents count as settled too, or a single broken one would keep the
    // start waiting.
    EXPECT_TRUE(c.gameDataSettled());
    // One message for each of the four faults, whatever its kind; the skipped document logs its
    // own line instead.
    EXPECT_EQ(log.count("--->> download Fail. <<---"), 4);
    EXPECT_EQ(log.count("File not download because versionis old."), 1);
}

TEST_F(RemoteTest, BlockedCountriesAreSplitAtPlus) {
    struct Case {
        const char* value;
        std::vector<std::string> list;
    };
    // Each plus adds an entry, even an empty one: "IN+" gives two and the empty value gives one
    // empty code, not an empty list.
    const Case cases[] = {{"US", {"US"}}, {"", {""}}, {"IN+", {"IN", ""}}, {"DE+FR+IT", {"DE", "FR", "IT"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        server->setDocument("/WordnestInfo.plist", flatPlist({{"BlockedCountries", c.value}}));
        log.clear();
        GameRun run(prefs);
        PlistORBControler& ctl = start(run);
        ASSERT_TRUE(run.runStartup());
        EXPECT_EQ(ctl.blockedCountries, c.list);
        // Even a list of one empty code lets the decision be taken.
        EXPECT_TRUE(ctl.countryDecided());
        // The country is DE in all four cases, looked up on the first start and stored from then
        // on, so only the list that contains DE blocks.
        EXPECT_EQ(PlistORBControler::blockAds, std::string(c.value).find("DE") != std::string::npos);
    }
}

} // namespace
} // namespace remote_test
