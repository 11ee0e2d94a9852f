// The country gate over several application starts: one lookup, remembered,
// and a decision that compares codes exactly.
#include "game/core/SharedPreferences.h"
#include "tests/game/remote/RemoteFixture.h"

namespace remote_test {
namespace {

using SP = SharedPreferences;

// The tests play application starts against a local development server and check the blocking
// decision, the country code left in the store and the number of requests to /json/. The store
// belongs to the fixture while a GameRun covers a single start, so what a second start remembers
// has come through the store. Server documents, faults and stored codes have to be in place before
// startOnce, which runs the start-up to its end.
class CountryGate : public RemoteTest {
  protected:
    // One start against the server; returns once the gate has what it can get.
    PlistORBControler& startOnce(GameRun& run) {
        PlistORBControler& c = start(run);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return a reference.
        EXPECT_TRUE(run.runStartup());
        return c;
    }
};

TEST_F(CountryGate, FirstStartInABlockedCountryBlocksAndRemembers) {
    server->setCountry("IN");
    GameRun run(prefs);
    PlistORBControler& c = startOnce(run);
    EXPECT_TRUE(c.countryDecided());
    EXPECT_TRUE(PlistORBControler::blockAds);
    EXPECT_EQ(prefs.getString(SP::MyCountryCodeis), "IN");
    EXPECT_EQ(server->hits("/json/"), 1);
    EXPECT_TRUE(log.contains("Setting blocking to: true for country: IN"));
}

TEST_F(CountryGate, StoredCountryDecidesWithoutARequest) {
    prefs.setString(SP::MyCountryCodeis, "DE");
    // The two codes lead to opposite decisions on the default list of IN and PK, so the result
    // shows which one was used.
    server->setCountry("IN"); // would block, were it asked
    GameRun run(prefs);
    PlistORBControler& c = startOnce(run);
    EXPECT_EQ(server->hits("/json/"), 0);
    EXPECT_TRUE(c.countryDecided());
    EXPECT_FALSE(PlistORBControler::blockAds);
    EXPECT_EQ(c.ipDat.countryCode, "DE");
    // No lookup took place, so the controller itself fills in this status for a stored code.
    EXPECT_EQ(c.ipDat.status, "success");
}

TEST_F(CountryGate, CodesAreComparedExactly) {
    server->setDocument("/WordnestInfo.plist", flatPlist({{"BlockedCountries", "DE+FR"}}));
    struct Case {
        const char* stored;
        bool blocked;
    };
    // The expected results alternate, so a static blockAds left over from the previous start can't
    // satisfy the next case. "de" differs from the listed DE only in case, "FR " from FR only by a
    // trailing space.
    for (const Case& c : {Case{"de", false}, Case{"DE", true}, Case{"FR ", false}, Case{"FR", true}}) {
        SCOPED_TRACE(c.stored);
        prefs.setString(SP::MyCountryCodeis, c.stored);
        GameRun run(prefs);
        PlistORBControler& ctl = startOnce(run);
        EXPECT_TRUE(ctl.countryDecided());
        EXPECT_EQ(PlistORBControler::blockAds, c.blocked);
    }
    EXPECT_EQ(server->hits("/json/"), 0);
}

TEST_F(CountryGate, FailedLookupCountsAsPakistanForThisRunOnly) {
    server->setCountry("DE");
    server->addFault("/json/=status:500");
    {
        GameRun run(prefs);
        PlistORBControler& c = startOnce(run);
        EXPECT_EQ(c.ipDat.countryCode, "PK");
        EXPECT_TRUE(PlistORBControler::blockAds); // PK is on the default list
        // The substitute code must stay out of the store, or a single failed lookup would decide
        // the later starts too.
        EXPECT_FALSE(prefs.hasKey(SP::MyCountryCodeis));
        EXPECT_TRUE(log.contains("It was encountered with an error: HTTP 500"));
    }
    // Nothing was stored, so the next start asks again and now gets an answer.
    server->clearFaults();
    GameRun run(prefs);
    startOnce(run);
    // The failed request counts as a hit as well: one from the first start, one from this.
    EXPECT_EQ(server->hits("/json/"), 2);
    EXPECT_EQ(prefs.getString(SP::MyCountryCodeis), "DE");
    EXPECT_FALSE(PlistORBControler::blockAds);
}

TEST_F(CountryGate, NoNetworkAtAllBlocksUnderTheOfflineList) {
    GameRun run(prefs);
    // The second address replaces the lookup endpoint, which would otherwise be the live server
    // and would answer DE.
    PlistORBControler& c = start(run, deadAddress("/index.plist"), deadAddress(""));
    ASSERT_TRUE(run.runStartup());
    EXPECT_EQ(c.outcome(), PlistORBControler::Outcome::Offline);
    EXPECT_EQ(c.blockedCountries, (std::vector<std::string>{"IN", "PK"}));
    EXPECT_TRUE(PlistORBControler::blockAds);
    EXPECT_FALSE(prefs.hasKey(SP::MyCountryCodeis));
    // Said once per address that cannot be reached, not again by the lookup.
    EXPECT_TRUE(log.contains("Network: cannot reach ")) << log.all();
    EXPECT_FALSE(log.contains("It was encountered with an error: ")) << log.all();
}

TEST_F(CountryGate, AnswerOtherThanSuccessLeavesTheGateUndecided) {
    struct Case {
        const char* country;
        int lookupsOnTheNextStart;
    };
    // A code that came with the refusal is stored and decides the next start;
    // an empty one repeats the lookup.
    for (const Case& c : {Case{"IN", 0}, Case{"", 1}}) {
        SCOPED_TRACE(std::string("country \"") + c.country + "\"");
        // A new server begins with no hits, so the total checked at the end of the case covers its
        // two starts alone.
        server = startServer(c.country);
        server->setLookupStatus("fail");
        // Without this the IN stored by the first case would answer for the second, and no lookup
        // would happen.
        prefs.deleteAll();
        {
            GameRun run(prefs);
            PlistORBControler& ctl = startOnce(run);
            // Give the decision every chance to (wrongly) fire.
            for (int i = 0; i < 10; ++i)
                run.frame();
            EXPECT_FALSE(ctl.countryDecided());
            EXPECT_FALSE(PlistORBControler::blockAds);
            EXPECT_EQ(ctl.ipDat.status, "fail");
            // Checked apart from the value, since an empty code that was stored is not the same as
            // no entry.
            EXPECT_TRUE(prefs.hasKey(SP::MyCountryCodeis));
            EXPECT_EQ(prefs.getString(SP::MyCountryCodeis), c.country);
        }
        server->setLookupStatus("success");
        GameRun run(prefs);
        startOnce(run);
        // With IN the second start finds a code and the total stays 1; with an empty code it asks
        // again, which makes 2.
        EXPECT_EQ(server->hits("/json/"), 1 + c.lookupsOnTheNextStart);
    }
}

TEST_F(CountryGate, RemoteDocumentMayMoveTheLookupOnlyToAWebAddress) {
    // This server answers IN and the fixture's own answers DE, so the decision also tells which of
    // them was asked.
    auto elsewhere = startServer("IN");
    struct Case {
        std::string address;
        bool usesElsewhere;
    };
    const Case cases[] = {
        {elsewhere->url("/json/?fields=status,message,countryCode"), true},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/json/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        prefs.deleteAll();
        // Otherwise the refusal logged for the file address would still be there to satisfy the
        // ftp case.
        log.clear();
        server->setDocument("/WordnestInfo.plist", flatPlist({{"IpLookupAddress", c.address}}));
        // Both servers live through all three cases, so hits are compared as differences.
        const int before = server->hits("/json/"), beforeElsewhere = elsewhere->hits("/json/");
        GameRun run(prefs);
        PlistORBControler& ctl = startOnce(run);
        EXPECT_EQ(elsewhere->hits("/json/") - beforeElsewhere, c.usesElsewhere ? 1 : 0);
        EXPECT_EQ(server->hits("/json/") - before, c.usesElsewhere ? 0 : 1);
        // A refused address leaves the default lookup in place, and the start goes on with it.
        EXPECT_EQ(ctl.ipLoockUpAddress, c.usesElsewhere ? c.address : lookupUrl());
        EXPECT_EQ(log.contains("IpLookupAddress is not an http or https address"), !c.usesElsewhere);
        EXPECT_EQ(PlistORBControler::blockAds, c.usesElsewhere); // IN blocks, DE does not
    }
}

} // namespace
} // namespace remote_test
