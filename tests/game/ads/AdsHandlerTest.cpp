/*
 * Checks that the ad handler records requests by placement, time and frame, stays a single
 * instance across scene loads, and clears its static pointer when destroyed. Each test loads a
 * scene built by the fixture's helper and runs at least one frame before reading
 * AdsHandler::Instance, the pointer through which the tests reach the handler.
 */
#include "tests/game/shell/ShellFixture.h"

#include "engine/net/Reachability.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdsHandler.h"

namespace {

struct AdsHandlerTest : ShellFixture {
    // Passed to load() as the scene's builder, so loading two scenes with it creates a second
    // handler to compete with the first.
    static void withHandler(wn::Scene& s) { s.createObject("AdsHandler").addComponent<AdsHandler>(); }
};

TEST_F(AdsHandlerTest, RecordsEachRequestWithItsPlacementAndTime) {
    load("Level", withHandler);
    frames(1);
    ASSERT_NE(AdsHandler::Instance, nullptr);
    AdsHandler& ads = *AdsHandler::Instance;
    wn::log::Capture cap;
    ads.ShowAdsAtPause();
    seconds(0.5);
    ads.ShowAdsAtGameWin();
    ads.ShowAdsAtGameWin();

    ASSERT_EQ(ads.requests().size(), 3u);
    EXPECT_EQ(ads.requests()[0].placement, AdsHandler::pausePlacement);
    EXPECT_EQ(ads.requests()[1].placement, AdsHandler::gameWinPlacement);
    // The gap may be off by up to a 60th of a second: 0.49 passes, 0.52 does not.
    EXPECT_NEAR(ads.requests()[1].time - ads.requests()[0].time, 0.5, 1.0 / 60.0);
    EXPECT_GT(ads.requests()[1].frame, ads.requests()[0].frame);
    EXPECT_EQ(ads.requestCount(AdsHandler::pausePlacement), 1);
    EXPECT_EQ(ads.requestCount(AdsHandler::gameWinPlacement), 2);
    // Nothing claims an advertisement was shown.
    EXPECT_TRUE(cap.contains("nothing shown"));
    EXPECT_FALSE(cap.contains("ad shown"));
    // The policy's counters belong to the ad networks' turn; the recorder leaves them alone.
    EXPECT_FALSE(prefs().hasKey("PauseAdsCounter"));
    EXPECT_FALSE(prefs().hasKey("AdsPrefAtGameWin"));
}

TEST_F(AdsHandlerTest, OneLiveInstanceSurvivesLoadsAndKeepsItsRecord) {
    // Set before the handler exists, so the value it picks up does not depend on the test
    // machine's network.
    engine.context().reachability->setOverride(true);
    load("Menu", withHandler);
    frames(1);
    AdsHandler* first = AdsHandler::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->internetAwailable);
    first->ShowAdsAtPause();
    // This load builds a rival handler. The first must remain the instance, with no handler left
    // in the active scene and one in the persistent scene.
    load("Level", withHandler);
    frames(2);
    EXPECT_EQ(AdsHandler::Instance, first);
    EXPECT_EQ(engine.scenes().activeScene()->findPath("AdsHandler"), nullptr);
    EXPECT_NE(engine.scenes().persistentScene().findPath("AdsHandler"), nullptr);
    EXPECT_EQ(first->requestCount(AdsHandler::pausePlacement), 1);
}

TEST_F(AdsHandlerTest, InstanceIsClearedWhenItDies) {
    load("Level", withHandler);
    frames(1);
    ASSERT_NE(AdsHandler::Instance, nullptr);
    AdsHandler::Instance->object().destroy();
    // The pointer is checked only after a frame has run, which gives the requested destruction
    // time to take effect.
    frames(1);
    EXPECT_EQ(AdsHandler::Instance, nullptr);
}

} // namespace
