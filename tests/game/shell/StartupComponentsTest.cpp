// The small start-up components: the fake progress button, the splash relay
// and the two scene switchers.
#include "ShellFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/IntroLoading.h"
#include "game/shell/ScreenChanger.h"
#include "game/shell/SplashScene.h"
#include "game/shell/animnew.h"
#include "game/shell/qweqeqwewe.h"

namespace {

struct StartupFixture : ShellFixture {
    animnew* counter = nullptr;
    wn::SceneObject* holder = nullptr;
    wn::Button* button = nullptr;
    wn::Text* text = nullptr;

    // Steps no frame itself, so the test decides when the counter first runs and can look at its
    // very first value.
    void openCounter() {
        load("Loading", [this](wn::Scene& s) {
            wn::SceneObject& root = s.createObject("Root", true);
            wn::SceneObject& b = root.addChild("PlayButton", true);
            button = &b.addComponent<wn::Button>();
            text = &b.addChild("Label", true).addComponent<wn::Text>();
            holder = &root.addChild("Counter");
            counter = &holder->addComponent<animnew>();
            counter->btn = &b;
            counter->LoadnTxt = text;
        });
    }
};

// The count rises by one about every tenth of a second while the button grows by 0.01 each time.
// From 50 that gives 75 after 25 steps (2.5 s) and the end after 50 steps (5 s); the extra 0.05 s
// in the first wait keeps the check away from the moment of a step.
TEST_F(StartupFixture, TheFirstShowingCountsFromFiftyToAHundredThenSaysPlay) {
    openCounter();
    frames(1);
    EXPECT_EQ(text->text, "50%");
    EXPECT_FLOAT_EQ(button->object().transform().localScale().x, 0.5f);
    EXPECT_FALSE(button->interactable);
    seconds(2.55);
    EXPECT_EQ(text->text, "75%");
    seconds(2.5);
    EXPECT_EQ(text->text, "Play!");
    // The scale is reached by adding 0.01 fifty times, so rounding error builds up and a tolerance
    // is needed. The later showing starts at full size and can be compared more strictly.
    EXPECT_NEAR(button->object().transform().localScale().x, 1.0f, 1e-4f) << "50 steps of 0.01";
    EXPECT_TRUE(button->interactable);

    // Every later showing is ready at once, at full size.
    holder->setActive(false);
    frames(1);
    holder->setActive(true);
    frames(1);
    EXPECT_EQ(text->text, "Play!");
    EXPECT_FLOAT_EQ(button->object().transform().localScale().x, 1.0f);
    EXPECT_TRUE(button->interactable);
}

// The relay passes on only its own event, and only once it has been given a splash. The first
// check covers both calls above it, and the last one needs no frame because the go-ahead is given
// inside the event call.
TEST_F(StartupFixture, TheSplashRelayLetsTheLoadBegin) {
    SplashScene* splash = nullptr;
    qweqeqwewe* relay = nullptr;
    // The builder has finished by the time load returns, so the pointers it fills through the
    // reference capture are set for the lines below.
    load("Relay", [&](wn::Scene& s) {
        wn::SceneObject& root = s.createObject("Root", true);
        splash = &root.addComponent<SplashScene>();
        relay = &root.addChild("Logo", true).addComponent<qweqeqwewe>();
    });
    relay->onAnimationEvent("SomethingElse");
    relay->SetLOad(); // without a splash set: nothing happens
    EXPECT_FALSE(splash->startLoading);
    relay->splash = splash;
    relay->onAnimationEvent(qweqeqwewe::kEvent);
    EXPECT_TRUE(splash->startLoading);
}

// A frame is stepped after each request before the active scene is read. The unknown scene is
// tried first, while "Start" is still active, to show that a failed request leaves the player
// where they were.
TEST_F(StartupFixture, SwitchersLoadTheirScenesAndLogAnUnknownOne) {
    engine.scenes().registerScene("Splash", [](wn::Scene&) {});
    engine.scenes().registerScene("Menu", [](wn::Scene&) {});
    IntroLoading* intro = nullptr;
    ScreenChanger* changer = nullptr;
    load("Start", [&](wn::Scene& s) {
        wn::SceneObject& root = s.createObject("Root");
        intro = &root.addComponent<IntroLoading>();
        changer = &root.addComponent<ScreenChanger>();
    });
    {
        wn::log::Capture cap;
        changer->LoadScene("Nowhere");
        frames(1);
        EXPECT_TRUE(cap.contains("Can't load scene"));
        EXPECT_EQ(engine.scenes().activeScene()->name(), "Start");
    }
    intro->LoadSpashScreen();
    frames(1);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Splash");
    // The earlier changer belonged to "Start", which the splash has since replaced, so a new scene
    // has to supply a new one.
    load("Start2", [&](wn::Scene& s) { changer = &s.createObject("Root").addComponent<ScreenChanger>(); });
    changer->LoadScene("Menu");
    frames(1);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Menu");
}

} // namespace
