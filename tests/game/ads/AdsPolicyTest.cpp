// The placement policy over fake networks that log every call: which source
// each placement asks, in which order, what it shows and how its counter moves.
#include "tests/game/ads/FakeAdNetworks.h"
#include "tests/game/shell/ShellFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/net/Reachability.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/PluginsIdSetter.h"
#include "game/ads/UnitAdScript.h"
#include "game/core/Economy.h"
#include "game/core/Wallet.h"
#include "game/engagement/ShopManager.h"
#include "game/scenes/MenuScene.h"

#include <optional>
#include <thread>

namespace {

// Runs the real AdsHandler and UnitAdScript against fakes: a test sets readiness and stored
// counters, makes a request and reads back the order of calls. The log is declared before the
// fakes because each takes a reference to it when constructed. Requests go from AdsHandler to a
// source; results come back through events that the tests raise from other threads and that take
// effect once frames() has run the main loop. The preferences hold the switches and the turn
// counters, so they carry the state from one request to the next.
struct AdsPolicyTest : ShellFixture {
    AdCallLog log;
    FakePlacementNetwork placement{log};
    FakeUnitNetwork unitNet{log};
    FakeHouseAds house{log};
    // Read through the lambda given to blockFlag, so a test can flip it at any time after SetUp.
    bool block = false;
    AdsHandler* ads = nullptr;
    UnitAdScript* unit = nullptr;

    void SetUp() override {
        ShellFixture::SetUp();
        load("AdsTest", [](wn::Scene& s) {
            s.createObject("AdsHandler").addComponent<AdsHandler>();
            s.createObject("UnitAdScript").addComponent<UnitAdScript>();
        });
        frames(1);
        ads = AdsHandler::Instance;
        unit = UnitAdScript::instance;
        ASSERT_TRUE(ads && unit);
        ads->placementNetwork = &placement;
        ads->houseAds = &house;
        ads->blockFlag = [this] { return block; };
        unit->network = &unitNet;
        unit->unitInterstitialId = "wordnest-interstitial";
        unit->unitBannerId = "wordnest-banner";
        // Asked for only now, with the fake network and the ids in place. The rewarded request
        // also puts the handlers into unitNet.events, which the tests raise later.
        unit->RequestInterstitial();
        unit->RequestRewardBasedVideo();
        // Drops the calls made by the two requests above, so a test's log starts with its own.
        log.clear();
    }
    void TearDown() override {
        // Detached before the base teardown, so whatever runs there cannot reach the fakes through
        // these two pointers.
        ads->placementNetwork = nullptr;
        unit->network = nullptr;
        ShellFixture::TearDown();
    }
    // Only the readiness checks (?) and shows (!), the policy's decisions.
    std::string attempts() const {
        // The prefix unitrewarded has no mark and so keeps both its check and its show. The prefix
        // unit? does not match unitrewarded?, because the mark must follow at once.
        return log.str({"unit?", "unit!", "unitrewarded", "placement?", "placement!", "house?", "house!"});
    }
};

enum class Op { Pause, GameWin, GameOver, Popup, Rewarded };

// One request with its starting state and expected outcome. The counters are optional because an
// absent key and a stored 0 are different states: a request that is switched off must not create
// the key.
struct Row {
    const char* name;
    Op op;
    const char* switchKey; // set to switchValue; null leaves every switch absent
    int switchValue;
    const char* counterKey;
    std::optional<int> counterBefore; // absent when nullopt
    bool unitLoaded, houseReady, blocked;
    std::set<std::string> placementReady;
    const char* expectAttempts;
    std::optional<int> counterAfter; // nullopt: the key stays absent
};

// Pause counts in threes. At 0 or absent the unit network leads and the counter becomes 1; at 1
// the request rests and it becomes 2; at 2 a house ad leads and it returns to 0. Values outside
// the cycle rest and climb by one, so 5 becomes 6 and -1 becomes 0.
TEST_F(AdsPolicyTest, PlacementTable) {
    const char* P = "CanShowPauseAds";
    const char* W = "CanShowGameWinAds";
    const char* L = "CanShowGameLossAds";
    const char* U = "CanShowPopupAds";
    // Win turns alternate between 1 and 2, and an absent key counts as 1. A stored 5 plays as 2
    // and goes back to 1, while 0 and -3 neither try nor move. Game over and rewarded alternate
    // between 0 and 1, and for game over 7 plays as 1. A counter moves even when no source had an
    // ad, and blocking removes the unit network from the order without stopping the turn.
    const Row rows[] = {
        {"pause fresh, nothing ready",
         Op::Pause,
         P,
         1,
         "PauseAdsCounter",
         {},
         false,
         false,
         false,
         {},
         "unit? house? placement?pauseStatic",
         1},
        {"pause 0 leads with the unit network",
         Op::Pause,
         P,
         1,
         "PauseAdsCounter",
         0,
         true,
         true,
         false,
         {},
         "unit? unit!",
         1},
        {"pause 2 leads with a house ad",
         Op::Pause,
         P,
         1,
         "PauseAdsCounter",
         2,
         true,
         true,
         false,
         {},
         "house? house!",
         0},
        {"pause 2, nothing ready",
         Op::Pause,
         P,
         1,
         "PauseAdsCounter",
         2,
         false,
         false,
         false,
         {},
         "house? unit? placement?pauseStatic",
         0},
        {"pause 2, only the placement",
         Op::Pause,
         P,
         1,
         "PauseAdsCounter",
         2,
         false,
         false,
         false,
         {"pauseStatic"},
         "house? unit? placement?pauseStatic placement!pauseStatic",
         0},
        {"pause 1 rests", Op::Pause, P, 1, "PauseAdsCounter", 1, true, true, false, {}, "", 2},
        {"pause 5 rests and climbs", Op::Pause, P, 1, "PauseAdsCounter", 5, true, true, false, {}, "", 6},
        {"pause -1 climbs to 0", Op::Pause, P, 1, "PauseAdsCounter", -1, true, true, false, {}, "", 0},
        {"pause switch 2 is off", Op::Pause, P, 2, "PauseAdsCounter", {}, true, true, false, {}, "", {}},
        {"pause switch absent is off",
         Op::Pause,
         nullptr,
         0,
         "PauseAdsCounter",
         {},
         true,
         true,
         false,
         {},
         "",
         {}},
        {"win turn 1 (absent) unit first",
         Op::GameWin,
         W,
         1,
         "AdsPrefAtGameWin",
         {},
         true,
         true,
         false,
         {},
         "unit? unit!",
         2},
        {"win turn 1 blocked: placement",
         Op::GameWin,
         W,
         1,
         "AdsPrefAtGameWin",
         1,
         true,
         true,
         true,
         {"gameWinStatic"},
         "placement?gameWinStatic placement!gameWinStatic",
         2},
        {"win turn 1 blocked: house",
         Op::GameWin,
         W,
         1,
         "AdsPrefAtGameWin",
         1,
         true,
         true,
         true,
         {},
         "placement?gameWinStatic house? house!",
         2},
        {"win turn 1 blocked: nothing",
         Op::GameWin,
         W,
         1,
         "AdsPrefAtGameWin",
         1,
         true,
         false,
         true,
         {},
         "placement?gameWinStatic house?",
         2},
        {"win turn 2 video first",
         Op::GameWin,
         W,
         1,
         "AdsPrefAtGameWin",
         2,
         true,
         true,
         false,
         {"video"},
         "placement?video placement!video",
         1},
        {"win turn 5 counts as 2",
         Op::GameWin,
         W,
         1,
         "AdsPrefAtGameWin",
         5,
         false,
         false,
         false,
         {},
         "placement?video unit? house?",
         1},
        {"win turn 0 never tries", Op::GameWin, W, 1, "AdsPrefAtGameWin", 0, true, true, false, {}, "", 0},
        {"win turn -3 stays", Op::GameWin, W, 1, "AdsPrefAtGameWin", -3, true, true, false, {}, "", -3},
        {"win switch off", Op::GameWin, W, 0, "AdsPrefAtGameWin", {}, true, true, false, {}, "", {}},
        {"over fresh unit first",
         Op::GameOver,
         L,
         1,
         "GameLoosAdsCounter",
         {},
         false,
         false,
         false,
         {},
         "unit? house? placement?gameLoseStatic",
         1},
        {"over 1 placement first",
         Op::GameOver,
         L,
         1,
         "GameLoosAdsCounter",
         1,
         false,
         false,
         false,
         {},
         "placement?gameLoseStatic house? unit?",
         0},
        {"over 7 counts as 1",
         Op::GameOver,
         L,
         1,
         "GameLoosAdsCounter",
         7,
         true,
         false,
         false,
         {},
         "placement?gameLoseStatic house? unit? unit!",
         0},
        {"popup skip 0 only counts", Op::Popup, U, 1, "PopupAdsCounter", {}, true, true, false, {}, "", {}},
        {"rewarded 0 unit first",
         Op::Rewarded,
         nullptr,
         0,
         "RewardedAdsCounter",
         {},
         false,
         false,
         false,
         {},
         "unitrewarded? placement?rewardedVideo",
         1},
        {"rewarded 1 placement first",
         Op::Rewarded,
         nullptr,
         0,
         "RewardedAdsCounter",
         1,
         true,
         false,
         false,
         {},
         "placement?rewardedVideo unitrewarded? unitrewarded!",
         0},
        {"rewarded blocked skips the unit network",
         Op::Rewarded,
         nullptr,
         0,
         "RewardedAdsCounter",
         0,
         true,
         false,
         true,
         {},
         "placement?rewardedVideo",
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Clears the switches and counters of the previous row, which would otherwise decide this
        // one.
        prefs().deleteAll();
        if (r.switchKey) prefs().setInt(r.switchKey, r.switchValue);
        if (r.counterBefore) prefs().setInt(r.counterKey, *r.counterBefore);
        *unitNet.interstitialLoaded = r.unitLoaded;
        *unitNet.rewardedLoaded = r.unitLoaded;
        house.ready = r.houseReady;
        block = r.blocked;
        placement.ready = r.placementReady;
        log.clear();
        switch (r.op) {
        case Op::Pause:
            ads->ShowAdsAtPause();
            break;
        case Op::GameWin:
            ads->ShowAdsAtGameWin();
            break;
        case Op::GameOver:
            ads->ShowAdsAtGameOver();
            break;
        case Op::Popup:
            ads->ShowPopupsAds();
            break;
        case Op::Rewarded:
            ads->ShowRewardedAds([] {});
            break;
        }
        EXPECT_EQ(attempts(), r.expectAttempts);
        // The default -999 is no row's expected value, so a missing key cannot pass for a stored
        // 0.
        if (r.counterAfter)
            EXPECT_EQ(prefs().getInt(r.counterKey, -999), *r.counterAfter);
        else
            EXPECT_FALSE(prefs().hasKey(r.counterKey));
        // These prefixes match both the creation and the load of a unit ad, so a request that only
        // prepares one would show up here too.
        if (r.blocked)
            EXPECT_EQ(log.str({"interstitial.", "rewarded."}), "") << "no unit loads while blocked";
        // A house ad shown is followed by preparing the next one.
        if (log.str({"house!"}) != "") EXPECT_EQ(log.str({"house.next"}), "house.next");
    }
}

// Two full cycles of the pause counter. It reads 0, 1, 2, 0, 1, 2 before the six calls, so calls 2
// and 5 find it at 1 and rest.
TEST_F(AdsPolicyTest, SixPausesAttemptAtTheFirstThirdFourthAndSixth) {
    prefs().setInt("CanShowPauseAds", 1);
    *unitNet.interstitialLoaded = true;
    house.ready = true;
    std::vector<int> counters;
    std::string shown;
    for (int i = 1; i <= 6; ++i) {
        log.clear();
        ads->ShowAdsAtPause();
        counters.push_back(prefs().getInt("PauseAdsCounter"));
        // A resting pause adds only its number and a space, which is why the expected text has
        // gaps after 2: and 5:.
        shown += std::to_string(i) + ":" + log.str({"unit!", "house!"}) + " ";
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(shown, "1:unit! 2: 3:house! 4:unit! 5: 6:house! ");
}

// The first game over finds no counter and leads with the unit network. That moves the counter to
// 1, so the second leads with the placement and reaches the unit network last, after two misses.
TEST_F(AdsPolicyTest, ASecondUnitInterstitialIsRequestedRightAfterAShowAndAfterAMiss) {
    prefs().setInt("CanShowGameLossAds", 1);
    *unitNet.interstitialLoaded = true;
    ads->ShowAdsAtGameOver(); // unit first, shown
    EXPECT_EQ(log.str({"unit!", "interstitial."}),
              "unit! interstitial.create:wordnest-interstitial interstitial.load");
    log.clear();
    *unitNet.interstitialLoaded = false;
    ads->ShowAdsAtGameOver(); // placement first, then house, then unit: a miss asks for a load
    EXPECT_EQ(log.str({"interstitial."}), "interstitial.create:wordnest-interstitial interstitial.load");
    // The placement network is initialised again after its miss.
    EXPECT_NE(log.str({"init:"}), "");
}

TEST_F(AdsPolicyTest, TwoGameOverRequestsLeadWithEachNetworkInTurn) {
    prefs().setInt("CanShowGameLossAds", 1);
    ads->ShowAdsAtGameOver();
    EXPECT_EQ(log.calls.empty() ? "" : attempts().substr(0, 5), "unit?");
    EXPECT_EQ(prefs().getInt("GameLoosAdsCounter"), 1);
    log.clear();
    ads->ShowAdsAtGameOver();
    // The first 24 characters are the leading check alone: 10 for the word placement with its mark
    // and 14 for gameLoseStatic.
    EXPECT_EQ(attempts().substr(0, 24), "placement?gameLoseStatic");
    EXPECT_EQ(prefs().getInt("GameLoosAdsCounter"), 0);
}

// Two counters work together here. PopupAdsSkipCount rises with each request, and the ones that
// bring it to 5 and 10 make an attempt. PopupAdsCounter moves only on those attempts and picks
// which network leads.
TEST_F(AdsPolicyTest, FourPopupRequestsOnlyCountTheFifthAttemptsAndNeverAHouseAd) {
    prefs().setInt("CanShowPopupAds", 1);
    house.ready = true;
    for (int i = 1; i <= 4; ++i)
        ads->ShowPopupsAds();
    EXPECT_EQ(attempts(), "");
    EXPECT_EQ(prefs().getInt("PopupAdsSkipCount"), 4);
    EXPECT_FALSE(prefs().hasKey("PopupAdsCounter"));
    ads->ShowPopupsAds();
    EXPECT_EQ(attempts(), "unit? placement?popupStatic");
    EXPECT_EQ(prefs().getInt("PopupAdsSkipCount"), 5);
    EXPECT_EQ(prefs().getInt("PopupAdsCounter"), 1);
    log.clear();
    for (int i = 6; i <= 10; ++i)
        ads->ShowPopupsAds();
    // Requests 6 to 9 add nothing to the log. The tenth finds PopupAdsCounter at 1, so the
    // placement is asked first and the counter goes back to 0.
    EXPECT_EQ(attempts(), "placement?popupStatic unit?");
    EXPECT_EQ(prefs().getInt("PopupAdsCounter"), 0);
}

// ShowRewardedAds stores the action even when nothing can be shown, so a finish reported later
// still pays it. The action checks its own thread, because it changes state that belongs to the
// main loop.
TEST_F(AdsPolicyTest, RewardIsPaidOnTheMainLoopForAFinishOnlyAndForEveryEarnedEvent) {
    int paid = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
    ads->ShowRewardedAds([&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ++paid;
    });
    EXPECT_EQ(prefs().getInt("RewardedAdsCounter"), 1); // nothing ready, still flipped
    EXPECT_EQ(paid, 0);

    // The network reports from its own thread; nothing runs until the next frame.
    std::thread([&] {
        ads->OnPlacementAdFinished("rewardedVideo", PlacementAdResult::Skipped);
        ads->OnPlacementAdFinished("video", PlacementAdResult::Finished);
        ads->OnPlacementAdFinished("rewardedVideo", PlacementAdResult::Finished);
    }).join();
    EXPECT_EQ(paid, 0);
    // All three reports are queued, including the skipped one and the one for another placement.
    // The choice of which one pays is made when the queue is drained. The join before this makes
    // the count certain.
    EXPECT_EQ(ads->queuedEvents(), 3u);
    log.clear();
    frames(1);
    EXPECT_EQ(paid, 1) << "a later finish pays the stored action; skipped and other placements pay nothing";
    EXPECT_EQ(log.str({"init:"}), "init:") << "the network is initialised again after the rewarded finish";

    // The unit network's earned reward, raised on its thread by the fake, hops the same way.
    std::thread([&] { unitNet.events->userEarnedReward(); }).join();
    EXPECT_EQ(paid, 1);
    frames(1);
    EXPECT_EQ(paid, 2);
    EXPECT_TRUE(unit->canCollectReward);

    // RewardPlayer runs the pending action again; a new request replaces it.
    ads->RewardPlayer();
    EXPECT_EQ(paid, 3);
    int other = 0;
    // Nothing is ready for this request either, but its action takes the place of the old one, so
    // paid stays at 3 while other becomes 1.
    ads->ShowRewardedAds([&] { ++other; });
    ads->RewardPlayer();
    EXPECT_EQ(paid, 3);
    EXPECT_EQ(other, 1);
}

// The master volume is dropped when the rewarded video is shown and must come back on both ways
// out, a close and a failed show. Both are raised on another thread and act at the next frame.
TEST_F(AdsPolicyTest, UnitRewardedVideoSilencesTheGameUntilItClosesOrFailsToShow) {
    auto& audio = engine.audio();
    *unitNet.rewardedLoaded = true;
    ads->ShowRewardedAds([] {});
    EXPECT_EQ(log.str({"unitrewarded!"}), "unitrewarded!");
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    std::thread([&] { unitNet.events->closed(); }).join();
    EXPECT_EQ(audio.masterVolume(), 0.0f) << "not before the main loop";
    frames(1);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_NE(log.str({"rewarded.create"}), "") << "a closed rewarded ad is replaced by a new one";

    // A show that fails: the sound comes back, not only at some later close.
    prefs().setInt("RewardedAdsCounter", 0);
    // With the counter back at 0 the unit network leads again, as in the first half. The fake ad
    // still reads as loaded, since showing one does not change the flag.
    ads->ShowRewardedAds([] {});
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    std::thread([&] { unitNet.events->failedToShow("gone"); }).join();
    frames(1);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
}

// The unit banner is used only when the placement has none ready. The position is set before the
// placement banner is shown.
TEST_F(AdsPolicyTest, BannerTriesThePlacementFirstThenTheUnitBannerWhichReplacesTheOldOne) {
    placement.ready = {"bottomBanner"};
    ads->ShowBannerAd();
    EXPECT_EQ(log.str({"banner.", "placementbanner"}), "banner.position placementbanner!bottomBanner");
    placement.ready.clear();
    log.clear();
    ads->ShowBannerAd();
    ads->ShowBannerAd();
    // Two calls give one creation each, and the old view is destroyed before the new one is
    // created, so a single banner stays alive.
    EXPECT_EQ(
        log.str({"banner.", "placementbanner"}),
        "banner.create:wordnest-banner banner.load banner.show banner.destroy banner.create:wordnest-banner "
        "banner.load banner.show");
    EXPECT_EQ(unitNet.bannersAlive, 1);
    // Hiding with false keeps the view, and only true destroys it. The fake's count of live
    // banners tells the two apart.
    unit->HideBanner(false);
    EXPECT_EQ(unitNet.bannersAlive, 1);
    unit->HideBanner(true);
    EXPECT_EQ(unitNet.bannersAlive, 0);
}

// InitCaching does nothing while internetAwailable is false. Once it is true, the game id is taken
// from the PluginsIdSetter in the scene.
TEST_F(AdsPolicyTest, InitCachingOnlyWhenOnlineAtStartAndTheGameIdFallsBack) {
    ads->internetAwailable = false;
    ads->InitCaching();
    EXPECT_EQ(log.str({"init:"}), "");
    // The id setter's game id; an empty one falls back to kPlacementGameID.
    wn::Scene& s = *engine.scenes().activeScene();
    PluginsIdSetter& ids = s.createObject("PluginsIdSetter").addComponent<PluginsIdSetter>();
    ids.placementNetwork = &placement;
    ids.unitNetwork = &unitNet;
    ids.placementGameID = "";
    ids.kPlacementGameID = "fallback-id";
    ads->internetAwailable = true;
    ads->InitCaching();
    EXPECT_EQ(log.str({"init:"}), "init:fallback-id");
    EXPECT_EQ(placement.listeners.size(), 1u);
    ads->InitCaching();
    EXPECT_EQ(placement.listeners.size(), 1u) << "registering again adds no second listener";
    placement.supported = false;
    wn::log::Capture cap;
    ads->InitPlacementNetwork();
    EXPECT_TRUE(cap.contains("Platform not supported : false"));
}

// The wait runs on unscaled time, so a time scale of 0 does not hold it up. The popup must still
// be there at 0.25 s and be gone by 0.40 s, which leaves room for the length of a frame.
TEST_F(AdsPolicyTest, NoVideoPopupClosesAfterItsRealTimeWaitEvenWithTheGameStopped) {
    wn::Scene& s = *engine.scenes().activeScene();
    wn::SceneObject& popup = s.createObject("NoAdsPopup");
    wn::Animator& anim = popup.addComponent<wn::Animator>();
    (void)anim;
    ads->noAdsAwailable = popup.ref();
    engine.setTimeScale(0);
    ads->CloseNoVideoPopup();
    const double start = engine.context().time.unscaledTime;
    while (engine.context().time.unscaledTime - start < 0.25)
        frames(1);
    EXPECT_NE(s.findPath("NoAdsPopup"), nullptr);
    while (engine.context().time.unscaledTime - start < 0.40)
        frames(1);
    EXPECT_EQ(s.findPath("NoAdsPopup"), nullptr);
    engine.setTimeScale(1);
    ads->noAdsAwailable = {};
    ads->CloseNoVideoPopup(); // nothing to close: nothing happens
}

// The second scene brings its own AdsHandler. The first stays the instance and the newcomer's
// object is removed, so references such as the fakes set in SetUp stay with the live one.
TEST_F(AdsPolicyTest, OneLiveInstanceSurvivesLoads) {
    AdsHandler* first = AdsHandler::Instance;
    load("AdsTest2", [](wn::Scene& s) { s.createObject("AdsHandler").addComponent<AdsHandler>(); });
    frames(2);
    EXPECT_EQ(AdsHandler::Instance, first);
    EXPECT_EQ(engine.scenes().activeScene()->findPath("AdsHandler"), nullptr);
}

} // namespace

namespace {

// Offline, the shop must stop before the rewarded path: no request is counted and no turn is used
// up. Online, the coins arrive only after the earned event has passed through a frame.
TEST_F(AdsPolicyTest, WatchVideoOfflineOnlyClicksOnlinePaysFiveThroughTheRewardedPath) {
    wn::Scene& s = *engine.scenes().activeScene();
    ShopManager& shop = s.createObject("Shop").addComponent<ShopManager>();
    frames(1);
    const int before = Wallet(prefs()).coins();
    engine.context().reachability->setOverride(false);
    shop.RequestCoinVideo();
    EXPECT_EQ(ads->requestCount(AdsHandler::rewardedPlacement), 0);
    EXPECT_FALSE(prefs().hasKey("RewardedAdsCounter"));
    engine.context().reachability->setOverride(true);
    *unitNet.rewardedLoaded = true;
    shop.RequestCoinVideo();
    EXPECT_EQ(log.str({"unitrewarded!"}), "unitrewarded!");
    EXPECT_EQ(Wallet(prefs()).coins(), before) << "nothing before the network says the video was watched";
    std::thread([&] { unitNet.events->userEarnedReward(); }).join();
    frames(1);
    EXPECT_EQ(Wallet(prefs()).coins(), before + Economy::current().coinVideoReward);
    EXPECT_EQ(Economy::current().coinVideoReward, 5);
}

// Goes through the real menu scene and its button, not a call on the shop. The AdsHandler from
// SetUp survives the load, so the clicks still reach the fakes.
TEST_F(AdsPolicyTest, TheMenuShopsWatchVideoPaysOnceWhenWatchedAndNothingWhenSkipped) {
    engine.scenes().registerScene(MenuScene::kName, MenuScene::build);
    std::string why;
    ASSERT_TRUE(engine.scenes().loadSceneNow(MenuScene::kName, &why)) << why;
    frames(2);
    wn::Scene& s = *engine.scenes().activeScene();
    wn::SceneObject* item = s.findPath("Canvas/PopUps/ShopMenu/AnimationHolder/WatchVideoButton");
    ASSERT_NE(item, nullptr) << "the menu's coin shop carries the item";
    EXPECT_EQ(item->find("Reward")->getComponent<wn::Text>()->text, "+5");
    const wn::Button* button = item->getComponent<wn::Button>();
    ASSERT_NE(button, nullptr);

    engine.context().reachability->setOverride(true);
    *unitNet.rewardedLoaded = true;
    const int before = Wallet(prefs()).coins();
    // Skipped: the video closes without the network's reward.
    button->onClick.invoke();
    EXPECT_EQ(log.str({"unitrewarded!"}), "unitrewarded!");
    // Only the close is raised, with no earned event before it, which is how a skipped video looks
    // to the policy.
    std::thread([&] { unitNet.events->closed(); }).join();
    frames(2);
    EXPECT_EQ(Wallet(prefs()).coins(), before) << "a skipped video pays nothing";
    // Watched: one payout of five, however many frames follow.
    log.clear();
    // The first click moved the rewarded turn to the placement. Nothing is ready there, so the
    // unit network shows the video again.
    button->onClick.invoke();
    EXPECT_EQ(log.str({"unitrewarded!"}), "unitrewarded!");
    std::thread([&] {
        unitNet.events->userEarnedReward();
        unitNet.events->closed();
    }).join();
    // More frames than the events need, so a payout repeated on a later frame would show as more
    // than 5.
    frames(3);
    EXPECT_EQ(Wallet(prefs()).coins(), before + 5);
}

} // namespace
