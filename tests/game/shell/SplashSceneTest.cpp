// The loading screen into a word level: its start counter, the go-ahead and
// the background load behind the bar.
#include "ShellFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/shell/SplashScene.h"

#include <optional>
#include <sstream>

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

// When the level cannot be had (its builder refuses it, or it is not in the
// build) the player must not sit on a bar that never fills: one line says
// which scene and why, and the player goes back where they came from, or to
// the menu when that is not known or cannot be loaded either.
TEST_F(SplashTest, UnavailableLevelLogsAndReturnsThePlayer) {
    struct Case {
        const char* name;
        const char* level;      // scene the splash asks for
        const char* home;       // stored "Home_Save_Scene" (null: not stored)
        const char* expectedTo; // scene the player ends up in
        const char* reason;     // the reason the log line must carry
    };
    const Case cases[] = {
        {"refused, back to the location", "Level", "decorTest", "decorTest", "level file is broken"},
        {"refused, no home stored", "Level", nullptr, "Menu", "level file is broken"},
        {"refused, empty home", "Level", "", "Menu", "level file is broken"},
        {"refused, home not in the build", "Level", "NoSuchHome", "Menu", "level file is broken"},
        {"refused, home refuses too", "Level", "BrokenHome", "Menu", "level file is broken"},
        {"not in the build", "NoSuchScene", "decorTest", "decorTest", "has not been added to the build"},
    };
    int menuBuilds = 0, homeBuilds = 0;
    engine.scenes().registerScene("Level", [this](wn::Scene& s) {
        ++levelBuilds;
        s.refuseLoad("level file is broken");
    });
    engine.scenes().registerScene("Menu", [&](wn::Scene& s) {
        ++menuBuilds;
        s.createObject("MenuRoot");
    });
    engine.scenes().registerScene("decorTest", [&](wn::Scene& s) {
        ++homeBuilds;
        s.createObject("LocationRoot");
    });
    engine.scenes().registerScene("BrokenHome", [](wn::Scene& s) { s.refuseLoad("story file is broken"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        if (c.home) prefs().setString("Home_Save_Scene", c.home);
        menuBuilds = homeBuilds = 0;
        openSplash();
        wn::log::Capture cap;
        splash->sceneToLoad = c.level;
        splash->SetStartTrue();
        seconds(1.0);
        EXPECT_EQ(activeName(), c.expectedTo);
        EXPECT_EQ(menuBuilds + homeBuilds, 1);
        EXPECT_EQ(cap.count("Can't load scene"), 1) << cap.all();
        std::string line;
        std::istringstream text(cap.all());
        for (std::string l; std::getline(text, l);)
            if (l.find("Can't load scene") != std::string::npos) line = l;
        EXPECT_NE(line.find(c.level), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

} // namespace
