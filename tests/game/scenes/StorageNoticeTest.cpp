// The home screen's notice that progress is not being kept: shown once per
// run when storage was refused at the start or fails later, never when it
// works, gone after a few seconds or a tap, and not shown again by the next
// home screen of the same run.
#include "game/shell/StorageNotice.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PersistentStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/MenuScene.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kCard = "Canvas/StorageNotice/Card";

struct StorageNoticeFixture : wn::test::HeadlessEngineTest {
    // Stands in for the browser's verdict; the engine's own says "kept".
    wn::PersistentStorage storage;
    int flushes = 0;

    StorageNoticeFixture() : HeadlessEngineTest(wn::test::headlessConfig(5, 270, 480, false)) {}
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        if (HasFatalFailure()) return;
        engine.scenes().registerScene(MenuScene::kName, MenuScene::build);
        engine.prefs().setString("story_at_game_start", "ss"); // a later start: no consent popup
        storage.setFlusher([this] { ++flushes; });
        engine.context().storage = &storage;
    }
    void open() {
        std::string why;
        ASSERT_TRUE(engine.scenes().loadSceneNow(MenuScene::kName, &why)) << why;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60.0);
    }
    void seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i)
            engine.step(1.0 / 60.0);
    }
    wn::SceneObject* at(const std::string& path) { return engine.scenes().activeScene()->findPath(path); }
    bool cardShown() {
        wn::SceneObject* o = at(kCard);
        return o && o->activeInHierarchy();
    }
};

TEST_F(StorageNoticeFixture, RefusedAtTheStartShowsOnceForTheWholeRun) {
    storage.loadFinished(false, "the browser refused IndexedDB");
    open();
    ASSERT_TRUE(cardShown());
    EXPECT_EQ(at(std::string(kCard) + "/Text")->getComponent<wn::Text>()->text,
              "Progress will not be kept: this browser is blocking storage.");
    EXPECT_FALSE(storage.noticeDue());
    seconds(StorageNotice::showSeconds + 2 * StorageNotice::fadeSeconds + 0.2);
    EXPECT_FALSE(cardShown()) << "it goes away by itself";

    // The game goes on from memory; the next home screen says nothing more.
    engine.prefs().setInt("CoinsCount", 40);
    open();
    seconds(1);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(engine.prefs().getInt("CoinsCount"), 40);
    EXPECT_EQ(flushes, 0);
}

TEST_F(StorageNoticeFixture, WorkingStorageShowsNothing) {
    storage.loadFinished(true);
    open();
    storage.requestFlush();
    storage.flushFinished(true);
    seconds(1);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(flushes, 1);
}

TEST_F(StorageNoticeFixture, AFailureLaterInTheRunShowsOnTheOpenHomeScreenAndATapSendsItAway) {
    storage.loadFinished(true);
    open();
    ASSERT_FALSE(cardShown());
    storage.requestFlush();
    storage.flushFinished(false, "QuotaExceededError");
    frames(2);
    ASSERT_TRUE(cardShown());

    wn::Vec2 p;
    ASSERT_TRUE(engine.ui().objectScreenCenter(*at(kCard), p));
    engine.input().pointerDownAt(p);
    frames(1);
    engine.input().pointerUpAt(p);
    frames(1);
    EXPECT_FALSE(cardShown());

    // Failing again is no news.
    storage.requestFlush();
    storage.flushFinished(false, "QuotaExceededError");
    frames(2);
    EXPECT_FALSE(cardShown());
}

} // namespace
