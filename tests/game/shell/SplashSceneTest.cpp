// The loading screen into a word level: its start counter, the go-ahead and
// the background load behind the bar.
#include "ShellFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/shell/SplashScene.h"

#include <optional>

namespace {

struct SplashTest : ShellFixture {
    SplashScene* splash = nullptr;
    wn::Image* bar = nullptr;
    int levelBuilds = 0;

    void SetUp() override {
        ShellFixture::SetUp();
        engine.scenes().registerScene("Level", [this](wn::Scene& s) {
            ++levelBuilds;
            s.createObject("LevelRoot");
        });
    }
    // The splash as its scene data makes it: a bar and, when `goAfter` is
    // set, an animation whose event gives the go-ahead after that many seconds.
    void openSplash(std::optional<float> goAfter = {}) {
        load("Splash", [this, goAfter](wn::Scene& s) {
            auto& canvas = s.createObject("Canvas", true);
            canvas.addComponent<wn::Canvas>();
            auto& screen = canvas.addChild("Splash", true);
            splash = &screen.addComponent<SplashScene>();
            bar = &screen.addChild("Bar", true).addComponent<wn::Image>();
            bar->type = wn::Image::Type::Filled;
            splash->LoadingBar = bar;
            if (goAfter) {
                auto c = std::make_shared<wn::AnimatorController>("Intro");
                wn::AnimationClip intro("Intro", *goAfter + 0.5f);
                intro.addEvent(*goAfter, SplashScene::kStartEvent);
                c->addState("Intro", std::move(intro));
                screen.addComponent<wn::Animator>(c);
            }
        });
        frames(1);
    }
    std::string activeName() { return engine.scenes().activeScene()->name(); }
};

TEST_F(SplashTest, CountsItsStarts) {
    struct Case {
        std::optional<int> stored;
        int expected;
    };
    for (const Case& c : {Case{std::nullopt, 1}, Case{1, 2}, Case{2, 3}, Case{0, 1}}) {
        prefs().deleteAll();
        if (c.stored) prefs().setInt("appStartedNumber", *c.stored);
        openSplash();
        EXPECT_EQ(prefs().getInt("appStartedNumber", -1), c.expected);
        EXPECT_EQ(splash->appStartedNumber, c.expected);
        EXPECT_EQ(splash->sceneToLoad, "Level");
    }
}

TEST_F(SplashTest, WaitsForTheGoAheadBeforeLoading) {
    openSplash();
    seconds(3.0);
    EXPECT_EQ(activeName(), "Splash");
    EXPECT_EQ(splash->async, nullptr);
    EXPECT_EQ(levelBuilds, 0);
}

TEST_F(SplashTest, LoadsTheLevelBehindTheBarOnceAllowed) {
    openSplash();
    bar->setFillAmount(0.5f);
    splash->SetStartTrue();
    frames(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f); // the bar starts over
    seconds(0.1);
    ASSERT_NE(splash->async, nullptr);
    EXPECT_EQ(splash->async->sceneName(), "Level");
    EXPECT_FALSE(splash->async->allowSceneActivation);
    EXPECT_EQ(activeName(), "Splash");
    // The bar gains the load's progress each frame; the switch is allowed
    // only once it is at 0.9, and then the level replaces the splash.
    std::shared_ptr<wn::AsyncLoad> async = splash->async;
    float last = bar->fillAmount();
    for (int i = 0; i < 30 && activeName() == "Splash"; ++i) {
        EXPECT_GE(bar->fillAmount(), last);
        last = bar->fillAmount();
        EXPECT_TRUE(last >= 0.9f || !async->allowSceneActivation) << last;
        frames(1);
    }
    EXPECT_TRUE(async->allowSceneActivation);
    EXPECT_TRUE(async->isDone());
    EXPECT_EQ(activeName(), "Level");
    EXPECT_EQ(levelBuilds, 1);
}

TEST_F(SplashTest, AnimationEventGivesTheGoAhead) {
    openSplash(0.4f);
    seconds(0.3);
    EXPECT_FALSE(splash->startLoading);
    seconds(0.2);
    EXPECT_TRUE(splash->startLoading);
    seconds(1.0);
    EXPECT_EQ(activeName(), "Level");
}

TEST_F(SplashTest, MissingLevelSceneIsLoggedAndTheSplashStays) {
    openSplash();
    wn::log::Capture cap;
    splash->sceneToLoad = "NoSuchScene";
    splash->SetStartTrue();
    seconds(0.5);
    EXPECT_TRUE(cap.contains("Can't load scene"));
    EXPECT_EQ(splash->async, nullptr);
    EXPECT_EQ(activeName(), "Splash");
}

} // namespace
