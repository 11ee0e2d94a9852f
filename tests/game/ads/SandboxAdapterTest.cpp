// The adapters over the sandbox networks, with the development server's ad
// endpoints on a loopback port: creatives load on the networks' threads, their
// events reach the store only through the main loop, the master volume follows
// a unit rewarded video, and screens' banner settings show, hide and make room.
#include "tests/game/shell/ShellFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdServerAnswer.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/BannerSettings.h"
#include "game/ads/BannerState.h"
#include "game/ads/SandboxAdOverlay.h"
#include "game/ads/UnitAdScript.h"
#include "game/core/Wallet.h"
#include "game/remote/GameSettings.h"
#include "game/scenes/AdObjects.h"
#include "tools/devserver/DevServer.h"

#include <chrono>
#include <thread>

using wn::devserver::DevServer;

namespace {

// The fixture runs the ad objects against a local DevServer, and the tests follow an ad from
// request to payout. startServer comes first because it points the ad addresses at the running
// server, then buildAds creates the objects that ask it for creatives. From there pump steps
// frames until a condition holds, while waitOffLoop waits without frames to catch events that are
// still queued. Tests then press the overlay's buttons and read the results from the wallet, the
// preferences and the master volume. The later tests break or redirect the server's answers, check
// banners across scene loads, and query the server directly over HTTP.
struct SandboxAdapterTest : ShellFixture {
    std::unique_ptr<DevServer> server;
    // Taken when the fixture is constructed, on the thread that also runs the test body, so a
    // reward callback can compare its own thread with it.
    std::thread::id mainThread = std::this_thread::get_id();

    // The addresses are read from the server after it has started, and must be overridden before
    // buildAds so the first requests already go there. A failed ASSERT in here ends only this
    // helper, not the test that called it.
    void startServer(DevServer::Options o = {}) {
        server = std::make_unique<DevServer>(o);
        std::string why;
        ASSERT_TRUE(server->start(&why)) << why;
        GameSettings::setOverride("adServerUrl", server->baseUrl());
        // House ads would otherwise ask the default address; keep them on this server too.
        GameSettings::setOverride("houseAdIndexUrl", server->url("/ads/AdsIndex.plist"));
    }
    // Forces the network to count as reachable, then loads a scene holding the ad objects. The
    // optional builder runs after AdObjects::build, so what it adds joins a scene where the ad
    // objects already exist. The singletons are checked after one frame because the tests
    // dereference them without further checks.
    void buildAds(std::function<void(wn::Scene&)> more = {}) {
        engine.context().reachability->setOverride(true);
        load("AdsScreen", [more](wn::Scene& s) {
            AdObjects::build(s);
            if (more) more(s);
        });
        frames(1);
        ASSERT_TRUE(AdsHandler::Instance && UnitAdScript::instance && SandboxAdOverlay::instance);
    }
    // Steps frames (and lets the networks' threads run) until `done`, at most `wall` real seconds.
    bool pump(const std::function<bool()>& done, double wall = 5) {
        // The deadline uses real time, since the loads being waited for happen on other threads
        // and do not follow the game's clock. The condition is tested before the deadline, so one
        // that already holds returns true without stepping a frame. A condition that is constantly
        // false turns this into a plain timed wait with frames running.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // The frame lets the main loop deliver what the networks have queued, and the short
            // sleep after it gives their threads time to run.
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Waits without stepping a frame, so nothing on the main loop can run.
    bool waitOffLoop(const std::function<bool()>& done, double wall = 5) {
        // Same deadline rule as pump, but with no frame in the loop. A caller can therefore see
        // events arrive in a queue and still find their effects not applied.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Looks the instance up again at each call, because one test destroys the ad objects and
    // builds new ones several times.
    SandboxAdOverlay& overlay() { return *SandboxAdOverlay::instance; }
    // Builds a Wallet over the preferences for each reading, so it reports the stored amount
    // rather than one kept from an earlier call.
    int coins() { return Wallet(prefs()).coins(); }
    // The server pointer is null if a test never created one. It is stopped before the base
    // fixture takes the engine down.
    void TearDown() override {
        if (server) server->stop();
        ShellFixture::TearDown();
    }
};

TEST_F(SandboxAdapterTest, RewardFromTheNetworksThreadTouchesTheStoreOnlyOnTheMainLoop) {
    startServer();
    buildAds();
    UnitAdScript& unit = *UnitAdScript::instance;
    ASSERT_TRUE(pump([&] { return unit.isRewardedLoaded(); })) << "the rewarded creative never loaded";
    const int before = coins();
    bool offMain = false;
    // The callback only records a wrong thread in a flag, and the check follows later in the test
    // body. The coins it adds are the visible sign that it has run.
    AdsHandler::Instance->ShowRewardedAds([&] {
        if (std::this_thread::get_id() != mainThread) offMain = true;
        Wallet(prefs()).add(WalletCounter::Coins, 5);
    });
    // Checked before any frame is stepped, so the silence has to begin with the show call itself
    // and not with the overlay's first frame.
    EXPECT_EQ(engine.audio().masterVolume(), 0.0f)
        << "the game is silent while the unit network's video plays";
    frames(1);
    ASSERT_TRUE(overlay().showingAd());
    EXPECT_EQ(overlay().badgeText->text, "Test ad");
    // Mid-countdown: no Close yet, the count still running.
    seconds(3.2);
    // The served rewarded video lasts 6 seconds by default. After 3.2 of them 2.8 remain, which
    // the countdown rounds up to "3".
    EXPECT_FALSE(overlay().closeButton->object().activeSelf());
    EXPECT_EQ(overlay().countdownText->text, "3");
    // Brings the total to 6.1 seconds, just past the end of the video, when Close becomes
    // available.
    seconds(2.9);
    ASSERT_TRUE(overlay().closeButton->object().activeSelf());
    ASSERT_TRUE(overlay().closeButton->press());

    // The network raises "earned" and "closed" on its own thread; they wait in
    // the adapter's queue, and the store has not been touched.
    ASSERT_TRUE(waitOffLoop([&] { return unit.queuedEvents() >= 2; }));
    // Both events are queued but no frame has run since the press, so neither the payout nor the
    // return of the sound may have happened yet.
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(engine.audio().masterVolume(), 0.0f);
    // A single frame must be enough to drain the queue: the payout and the restored volume are
    // both expected right after it.
    frames(1);
    EXPECT_EQ(coins(), before + 5);
    EXPECT_FALSE(offMain);
    EXPECT_EQ(engine.audio().masterVolume(), 1.0f);
    // One video, one payout, however long we wait.
    pump([] { return false; }, 0.3);
    EXPECT_EQ(coins(), before + 5);
    // Showing the unit network's video moved the counter to 1, the value with which the next test
    // makes the placement network lead.
    EXPECT_EQ(prefs().getInt("RewardedAdsCounter"), 1);
}

// The video is set to 8 seconds so that there is a stretch, from about 5 seconds on, in which it
// can be skipped before it ends. The paid counter is shared by the three show requests, so its
// final value covers them together.
TEST_F(SandboxAdapterTest, APlacementVideoSkippedPaysNothingAndAWatchedOnePaysOnce) {
    DevServer::Options o;
    o.rewardedSeconds = 8;
    startServer(o);
    buildAds();
    PlacementAdNetwork* net = AdsHandler::Instance->placementNetwork;
    ASSERT_NE(net, nullptr);
    ASSERT_TRUE(pump([&] { return net->isReady("rewardedVideo"); }));
    int paid = 0;
    prefs().setInt("RewardedAdsCounter", 1); // the placement network leads
    AdsHandler::Instance->ShowRewardedAds([&] { ++paid; });
    frames(1);
    ASSERT_TRUE(overlay().showingAd());
    // Skip appears at 5 seconds: it is still hidden at 4.9 and can be pressed at 5.2.
    seconds(4.9);
    EXPECT_FALSE(overlay().skipButton->object().activeSelf());
    seconds(0.3);
    ASSERT_TRUE(overlay().skipButton->press());
    EXPECT_FALSE(overlay().showingAd());
    // Keeps frames running for 0.3 real seconds, so a payout arriving late from the network's
    // thread would still be counted before the check.
    pump([] { return false; }, 0.3);
    EXPECT_EQ(paid, 0);

    // Re-initialised after the miss of the next request, it loads again; watched to the end it pays once.
    prefs().setInt("RewardedAdsCounter", 1);
    // This callback adds to the same counter, so the final count of one also shows that this
    // request paid nothing.
    AdsHandler::Instance->ShowRewardedAds([&] { ++paid; });
    ASSERT_TRUE(pump([&] { return net->isReady("rewardedVideo"); }));
    // Set again right before the show, so that which network leads does not depend on what the
    // previous request left in the counter.
    prefs().setInt("RewardedAdsCounter", 1);
    AdsHandler::Instance->ShowRewardedAds([&] { ++paid; });
    frames(1);
    ASSERT_TRUE(overlay().showingAd());
    // Just past the 8 seconds configured above, so the video counts as watched and Close is
    // offered.
    seconds(8.1);
    ASSERT_TRUE(overlay().closeButton->press());
    ASSERT_TRUE(pump([&] { return paid > 0; }));
    // The first wait ends as soon as something is paid; this one leaves room for a second payout
    // to show itself.
    pump([] { return false; }, 0.3);
    EXPECT_EQ(paid, 1);
}

TEST_F(SandboxAdapterTest, InterstitialOffersCloseAfterThreeSeconds) {
    startServer();
    // Set before the ad objects are built, so the permission for pause ads is already in the
    // preferences when they start.
    prefs().setInt("CanShowPauseAds", 1);
    buildAds();
    ASSERT_TRUE(pump([] { return UnitAdScript::instance->isInterstitialLoaded(); }));
    AdsHandler::Instance->ShowAdsAtPause();
    frames(1);
    ASSERT_TRUE(overlay().showingAd());
    // Close is still hidden at 2.9 seconds and must be there at 3.1. An interstitial has no Skip
    // button in the meantime.
    seconds(2.9);
    EXPECT_FALSE(overlay().closeButton->object().activeSelf());
    EXPECT_FALSE(overlay().skipButton->object().activeSelf());
    seconds(0.2);
    ASSERT_TRUE(overlay().closeButton->press());
    EXPECT_FALSE(overlay().showingAd());
    // The next interstitial was asked for at once.
    EXPECT_TRUE(pump([] { return UnitAdScript::instance->isInterstitialLoaded(); }));
}

// Runs one script over a table of broken servers. For every row the ad must fail to load with the
// expected log line, and a show request afterwards must leave the overlay, the coins and the
// volume untouched.
TEST_F(SandboxAdapterTest, HostileOrMissingServersEndAsNoFillAndPlayGoesOn) {
    struct Case {
        const char* name;
        // Applied to a server that is already running, before the ad objects exist, so the very
        // first request meets the fault.
        std::function<void(DevServer&)> breakIt;
        const char* reason = nullptr; // what the "no fill" line must say, where it matters
        // Nothing listens: the HTTP client says so in one line, and no answer adds its own.
        bool unreachable = false;
    };
    const Case cases[] = {
        {"array", [](DevServer& s) { s.setDocument("/adserver/rewarded", "[1, 2]"); }},
        {"fill as text", [](DevServer& s) { s.setDocument("/adserver/rewarded", R"({"fill": "yes"})"); }},
        {"no creative", [](DevServer& s) { s.setDocument("/adserver/rewarded", R"({"fill": true})"); }},
        {"empty headline",
         [](DevServer& s) {
             s.setDocument("/adserver/rewarded",
                           R"({"fill": true, "creative": {"id": "x", "headline": ""}})");
         }},
        {"server error", [](DevServer& s) { s.addFault("/adserver/rewarded=status:500"); }},
        {"truncated", [](DevServer& s) { s.addFault("/adserver/rewarded=truncate"); }},
        {"huge", [](DevServer& s) { s.addFault("/adserver/rewarded=oversize:200000"); }},
        {"reset", [](DevServer& s) { s.addFault("/adserver/rewarded=reset"); }},
        {"no fill", [](DevServer& s) { s.setAdFill("rewarded=0"); }},
        {"no server", [](DevServer& s) { s.stop(); }, nullptr, true},
        // The ad server may only send the client on to another http address.
        {"redirect to a file",
         [](DevServer& s) { s.addFault("/adserver/rewarded=redirect:file:///etc/passwd"); },
         "unsupported protocol"},
        {"redirect to ftp",
         [](DevServer& s) {
             // Points at the port the server really listens on, so the refusal comes from the ftp
             // scheme and not from an address where nothing answers.
             s.addFault("/adserver/rewarded=redirect:ftp://127.0.0.1:" + std::to_string(s.port()) + "/x");
         },
         "unsupported protocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of earlier cases out of the contains and
        // count checks.
        wn::log::Capture cap;
        DevServer::Options o;
        server = std::make_unique<DevServer>(o);
        // Started here rather than through startServer, so a failed start ends the whole test.
        ASSERT_TRUE(server->start());
        GameSettings::setOverride("adServerUrl", server->baseUrl());
        GameSettings::setOverride("houseAdIndexUrl", server->url("/ads/AdsIndex.plist"));
        // Must come after the addresses are taken, because one case stops the server, and before
        // buildAds, which sets off the requests.
        c.breakIt(*server);
        buildAds();
        UnitAdScript& unit = *UnitAdScript::instance;
        // The first answers (interstitial and rewarded) come back; the rewarded one is no fill.
        if (c.unreachable) {
            ASSERT_TRUE(pump([&] { return cap.contains("Network: cannot reach " + server->baseUrl()); }));
            // Two more frames give any further log line a chance to appear before the count is
            // taken.
            frames(2);
            // The interstitial and the rewarded request both fail to connect, yet the log may say
            // so only once.
            EXPECT_EQ(cap.count("Network: cannot reach"), 1) << cap.all();
            EXPECT_FALSE(cap.contains("no fill for")) << cap.all();
            EXPECT_FALSE(cap.contains("rewarded advertisement failed to load")) << cap.all();
        } else {
            ASSERT_TRUE(pump([&] { return cap.contains("rewarded advertisement failed to load"); }));
            EXPECT_TRUE(cap.contains("no fill for rewarded"));
        }
        EXPECT_FALSE(unit.isRewardedLoaded());
        if (c.reason) EXPECT_TRUE(cap.contains(c.reason)) << cap.all();
        const int before = coins();
        // With nothing loaded the request must do nothing: a callback that ran would show up as 5
        // extra coins, and a started video as a silent game.
        AdsHandler::Instance->ShowRewardedAds([&] { Wallet(prefs()).add(WalletCounter::Coins, 5); });
        frames(2);
        EXPECT_FALSE(overlay().showingAd());
        EXPECT_EQ(coins(), before);
        EXPECT_EQ(engine.audio().masterVolume(), 1.0f);
        // Tear this run's ad objects down for the next case.
        engine.scenes().persistentScene().findPath("PluginsIdSetter")->destroy();
        for (const char* n :
             {"AdsHandler", "UnitAdScript", "CustomeAdDownloader", "SandboxAdCanvas", "HouseAdCanvas"})
            if (auto* obj = engine.scenes().persistentScene().findPath(n)) obj->destroy();
        // Steps a frame between the destroy calls and the next case's buildAds.
        frames(1);
        // In the "no server" case this is the second stop, and TearDown stops the last server once
        // more, so stop has to tolerate repeated calls.
        server->stop();
    }
}

TEST_F(SandboxAdapterTest, ARedirectToAnotherHttpAddressStillFills) {
    startServer();
    // The document and the redirect to it are both in place before buildAds, because the first
    // rewarded request follows from building the ad objects.
    server->setDocument("/moved/rewarded",
                        R"({"fill": true, "creative": {"id": "moved-0", "headline": "Moved Words",)"
                        R"( "body": "Found at its new address.", "color": "#2fb5a3", "seconds": 6}})");
    ASSERT_TRUE(server->addFault("/adserver/rewarded=redirect:" + server->url("/moved/rewarded")));
    buildAds();
    UnitAdScript& unit = *UnitAdScript::instance;
    ASSERT_TRUE(pump([&] { return unit.isRewardedLoaded(); })) << "the moved creative never loaded";
    // Together with the headline check below, this shows that the creative came through the
    // redirect and not from the server's usual rewarded answer.
    EXPECT_GE(server->hits("/moved/rewarded"), 1);
    AdsHandler::Instance->ShowRewardedAds([] {});
    frames(1);
    ASSERT_TRUE(overlay().showingAd());
    EXPECT_NE(overlay().headlineText->text.find("Moved Words"), std::string::npos);
}

TEST_F(SandboxAdapterTest, BannerSettingsShowAfterFiveSecondsMakeRoomAndHideOrDestroy) {
    startServer();
    wn::SceneObject* lifted = nullptr;
    // The builder stores the circle's address in a local of the test. That pointer may be used
    // only until the next scene is loaded below.
    buildAds([&lifted](wn::Scene& s) {
        wn::SceneObject& canvas = s.createObject("Canvas", true);
        wn::SceneObject& circle = canvas.addChild("Circle", true);
        // Both anchors sit at the bottom centre of the canvas, so the circle's y is its height
        // above the lower edge and making room for the banner means raising y.
        circle.rectTransform()->anchorMin = circle.rectTransform()->anchorMax = {0.5f, 0};
        circle.rectTransform()->anchoredPosition = {0, 400};
        lifted = &circle;
        BannerSettings& b = s.createObject("BannerSettings").addComponent<BannerSettings>();
        b.Show = true;
        b.HideTrue = true; // Show wins
        b.lift = {circle.ref()};
    });
    // Stops just short of the five seconds; the pump after it steps the remaining frames until the
    // banner is up.
    seconds(4.8);
    EXPECT_FALSE(BannerState::showing());
    ASSERT_TRUE(pump([] { return BannerState::showing(); }));
    // The circle started at 400, so it must now stand exactly one strip height above that.
    EXPECT_FLOAT_EQ(lifted->rectTransform()->anchoredPosition.y, 400 + BannerState::stripHeight);
    EXPECT_TRUE(overlay().bannerPanel->activeSelf());
    EXPECT_NE(overlay().bannerText->text.find("Test ad"), std::string::npos);

    // Two banners asked for in a row leave one.
    UnitAdScript::instance->ShowSmartBanner();
    UnitAdScript::instance->ShowSmartBanner();
    ASSERT_TRUE(pump([] { return BannerState::showing(); }));

    // A screen that hides and keeps it, then one that destroys it.
    load("Keeps", [](wn::Scene& s) { s.createObject("B").addComponent<BannerSettings>().HideFalse = true; });
    frames(2);
    EXPECT_FALSE(BannerState::showing());
    // HideFalse takes the banner off the screen but keeps the view object, whereas the HideTrue
    // scene loaded next must also clear the pointer.
    EXPECT_NE(UnitAdScript::instance->bannerView, nullptr);
    load("Room", [](wn::Scene& s) { s.createObject("B").addComponent<BannerSettings>().HideTrue = true; });
    frames(2);
    EXPECT_FALSE(BannerState::showing());
    EXPECT_EQ(UnitAdScript::instance->bannerView, nullptr);
    // The placement network's banner goes too.
    EXPECT_FALSE(overlay().bannerPanel->activeSelf());
}

// Checks the development server itself, through a plain HTTP client and without building any ad
// objects.
TEST_F(SandboxAdapterTest, DevServerFillShareLatencyAndVideoLength) {
    DevServer::Options o;
    o.adFill["video"] = 0.5;
    o.videoSeconds = 9;
    startServer(o);
    std::string why;
    // An unknown format is refused with a message showing the expected form. The share of 2 below
    // is refused as well, and must leave the video share at 0.5, as the fill pattern further down
    // confirms.
    EXPECT_FALSE(server->setAdFill("poster=1", &why));
    EXPECT_NE(why.find("FORMAT=SHARE"), std::string::npos);
    EXPECT_FALSE(server->setAdFill("video=2"));
    wn::HttpClient http;
    // Makes a request synchronous: it waits up to 50 milliseconds at a time and polls the client
    // until the response is done.
    auto get = [&](const std::string& path) {
        auto r = http.get(server->url(path));
        while (!r->isDone()) {
            http.waitForCompletion(std::chrono::milliseconds(50));
            http.poll();
        }
        return r;
    };
    std::string fills;
    for (int i = 0; i < 4; ++i)
        fills +=
            AdServerAnswerParser::parse(get("/adserver/video")->text(), AdFormat::Video).fill ? "1" : "0";
    // A share of 0.5 is spread evenly and not drawn at random: of four requests the second and the
    // fourth are filled, so the pattern can be compared exactly.
    EXPECT_EQ(fills, "0101");
    AdServerAnswer a = AdServerAnswerParser::parse(get("/adserver/video")->text(), AdFormat::Video);
    (void)a;
    AdServerAnswer r = AdServerAnswerParser::parse(get("/adserver/rewarded")->text(), AdFormat::Rewarded);
    ASSERT_TRUE(r.fill);
    // The rewarded length stays at 6 although videoSeconds was set to 9, so the two formats have
    // separate settings.
    EXPECT_EQ(r.creative.seconds, 6);
    EXPECT_EQ(get("/adserver/poster")->status(), 404);
    server->setAdLatency(300);
    auto t0 = std::chrono::steady_clock::now();
    get("/adserver/banner");
    // The bound is 10 milliseconds below the configured 300 to leave room for timer rounding.
    // There is no upper bound, so a slow machine cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(290));
}

} // namespace
