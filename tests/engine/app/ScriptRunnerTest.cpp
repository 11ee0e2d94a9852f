/*
 * Drives a headless engine with small text scripts and checks the exit status, the error text and
 * what reached the game. The fixture starts the engine and loads a scene with one button; each run
 * builds a fresh script runner on that same engine, so preferences, the active scene and collected
 * output carry over from one script to the next. Status 0 means success, 1 a failed expectation, 2
 * a script error and 3 a run ended by the watchdog. Taps and keys are judged by the game's side,
 * through click listeners and a component that reads the input state in every update.
 */
#include "engine/app/ScriptRunner.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace wn;

namespace {

// What the game saw of the keyboard, frame by frame, for one watched key.
struct KeysSeen {
    SDL_Keycode watch = SDLK_UNKNOWN;
    // These add up over frames until the test resets the struct. Back presses and text are counted
    // whatever key is watched, so a stray one shows up too.
    int pressed = 0, released = 0, heldFrames = 0, backPresses = 0;
    uint64_t pressedFrame = 0, releasedFrame = 0;
    std::string text;
};

// Copies the input state of each frame into a struct owned by the test. The pointer must be set
// before the first update, which reads it unchecked.
class KeyWatcher : public Component {
  public:
    KeysSeen* seen = nullptr;
    void update() override {
        const Input& in = *context().input;
        const uint64_t frame = context().time.frameCount;
        if (in.keyPressedThisFrame(seen->watch)) {
            ++seen->pressed;
            seen->pressedFrame = frame;
        }
        if (in.keyReleasedThisFrame(seen->watch)) {
            ++seen->released;
            seen->releasedFrame = frame;
        }
        if (in.keyHeld(seen->watch)) ++seen->heldFrames;
        if (in.backPressedThisFrame()) ++seen->backPresses;
        seen->text += in.textThisFrame();
    }
};

// The engine is configured as a member but started in SetUp, because gtest's ASSERT macros return
// from the function and so can't be used in a constructor.
struct Runner : ::testing::Test {
    Engine engine{[] {
        EngineConfig c;
        c.headless = true;
        c.memoryPrefs = true;
        c.audioDevice = false;
        c.windowWidth = 360;
        c.windowHeight = 640;
        return c;
    }()};
    std::ostringstream out, err;
    int clicks = 0;
    std::vector<std::string> tapped;

    void SetUp() override {
        log::setEchoToStderr(false);
        std::string why;
        ASSERT_TRUE(engine.init(&why)) << why;
        // The builder runs when the scene is loaded, not here, and its listeners write to this
        // fixture's counters.
        engine.scenes().registerScene("Home", [this](Scene& s) {
            SceneObject& c = s.createObject("Canvas", true);
            c.addComponent<Canvas>();
            SceneObject& b = c.addChild("Button", true);
            b.rectTransform()->sizeDelta = {400, 200}; // centred on the reference screen
            b.addComponent<Image>();
            b.addComponent<Button>().onClick.addListener([this] { ++clicks; });
            c.addChild("Hidden", true).setActive(false);
        });
        engine.scenes().registerScene("Other", [](Scene& s) { s.createObject("Thing"); });
        engine.scenes().registerScene("Labels", [this](Scene& s) {
            SceneObject& c = s.createObject("Canvas", true);
            c.addComponent<Canvas>();
            // Returns the button so that a caller can change it further. The listener keeps the
            // name pointer itself, which is fine for the string literals passed here. Buttons are
            // 120 high and 200 apart, so they don't overlap each other.
            auto button = [&](SceneObject& parent, const char* name, const char* label,
                              Vec2 at) -> SceneObject& {
                SceneObject& b = parent.addChild(name, true);
                b.rectTransform()->sizeDelta = {300, 120};
                b.rectTransform()->anchoredPosition = at;
                b.addComponent<Image>();
                b.addComponent<Button>().onClick.addListener([this, name] { tapped.push_back(name); });
                SceneObject& t = b.addChild("Label", true);
                t.addComponent<Text>().text = label;
                return b;
            };
            button(c, "Play", "  Play ", {0, 600});
            button(c, "Shop1", "Shop", {0, 400});
            button(c, "Shop2", "SHOP", {0, 200});
            button(c, "Locked", "Locked", {0, 0}).getComponent<Button>()->interactable = false;
            // The zero alpha sits on the parent group, not on the button, so finding Ghost hidden
            // requires looking at its ancestors.
            SceneObject& faded = c.addChild("Faded", true);
            faded.addComponent<CanvasGroup>().alpha = 0;
            button(faded, "Ghost", "Ghost", {0, -200});
            button(c, "Under", "Under", {0, -400});
            // A later sibling at the same position as Under, and larger (400 by 200 against 300 by
            // 120), so it lies over the whole button.
            SceneObject& cover = c.addChild("Cover", true);
            cover.rectTransform()->sizeDelta = {400, 200};
            cover.rectTransform()->anchoredPosition = {0, -400};
            cover.addComponent<Image>();
            SceneObject& note = c.addChild("Note", true);
            note.rectTransform()->sizeDelta = {600, 200};
            note.rectTransform()->anchoredPosition = {0, -700};
            note.addComponent<Text>().text = "Welcome back\nLevel 3";
        });
        ASSERT_TRUE(engine.scenes().loadSceneNow("Home"));
    }
    void TearDown() override {
        engine.shutdown();
        log::setEchoToStderr(true);
    }
    // Returns the script's exit status. Error text is appended to what earlier runs left, so
    // callers that check it clear it first.
    int run(const std::string& script, double timeout = 30) {
        ScriptRunner r(engine, out, err);
        // Registered before the run, since unknown commands are rejected before any line executes.
        // It returns Ok even after the watchdog has fired, so status 3 has to come from the
        // runner.
        r.registerCommand("spin", [](ScriptRunner& r, const ScriptRunner::Line&, std::string&) {
            while (!r.watchdogFired())
                r.frames(10); // a command that would run for ever
            return ScriptRunner::Status::Ok;
        });
        return r.runText(script, "test.wns", timeout);
    }
};

TEST_F(Runner, ExitStatusTellsPassFailureAndScriptErrors) {
    struct Case {
        const char* script;
        int status;
        const char* says;
    };
    // The cases share one engine and run in order: the failed load of Nowhere must leave Home
    // active for the two after it. In the last case a missing object counts as inactive, and quit
    // ends the script before an expectation that would fail.
    const Case cases[] = {
        {"# nothing but a comment\n\nexpect-scene Home\n", 0, ""},
        {"expect-scene Other\n", 1, "test.wns:1: expectation failed: expect-scene Other"},
        {"set-pref Coins int 5\nexpect-pref Coins 6\n", 1, "Coins is 5"},
        {"expect-pref Missing 1\n", 1, "Missing is <absent>"},
        {"log hi\nfly away\n", 2, "test.wns:2: script error: unknown command 'fly'"},
        {"wait soon\n", 2, "wait needs a number of seconds"},
        {"set-pref K bool 1\n", 2, "kind must be int, float or string"},
        {"scene Nowhere\n", 2, "no scene named Nowhere"},
        {"expect-active Canvas/Hidden\n", 1, "Canvas/Hidden is inactive"},
        {"expect-inactive Canvas/Hidden\nexpect-inactive Canvas/Nope\nquit\nexpect-scene Other\n", 0, ""},
    };
    for (const Case& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.script), c.status) << c.script;
        // An empty expected text is found at position 0 of any string, so those cases check only
        // the status.
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.script << "\n" << err.str();
    }
}

TEST_F(Runner, AnUnknownCommandStopsTheScriptBeforeAnythingRuns) {
    EXPECT_EQ(run("set-pref Ran int 1\nbogus\n"), 2);
    EXPECT_FALSE(engine.prefs().hasKey("Ran"));
}

TEST_F(Runner, TapsGoThroughTheRealPointerPath) {
    // The button is 400 by 200 around 540, 960, so it spans 340 to 740 across and 860 to 1060
    // down: the first tap hits and 50, 50 misses. That centre lies outside the 360 by 640 window,
    // so script coordinates are in reference units. The third tap finds the button by path, making
    // two clicks.
    EXPECT_EQ(run("tap 540 960\ntap 50 50\ntap-object Canvas/Button\n"), 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Runner, ButtonsAreTappedAndTextsFoundByWhatTheyShow) {
    ASSERT_TRUE(engine.scenes().loadSceneNow("Labels"));
    engine.step(1.0 / 60);
    struct Case {
        const char* script;
        int status;
        const char* says;
        const char* tapped;
    };
    // Button labels match without regard to case or outer spaces: "play" finds "  Play ", and
    // "Shop" is ambiguous with "SHOP". Expected texts are case-sensitive, and one line of a longer
    // text is enough.
    const Case cases[] = {
        {"tap-text play\n", 0, "", "Play"},
        {"tap-text Shop\n", 1, "2 buttons are labelled \"Shop\"", ""},
        {"tap-text Locked\n", 1, "no active, interactable, visible button labelled \"Locked\"", ""},
        {"tap-text Ghost\n", 1, "no active, interactable, visible button labelled \"Ghost\"", ""},
        {"tap-text Under\n", 1, "is covered by Cover", ""},
        {"tap-text Nothing Here\n", 1, "(on screen: \"Play\"", ""},
        {"expect-text Level 3\nexpect-text Welcome back\n", 0, "", ""},
        {"expect-text level 3\n", 1, "no visible text shows \"level 3\"", ""},
        {"expect-text Ghost\n", 1, "no visible text shows \"Ghost\"", ""},
        {"tap-text\n", 2, "tap-text needs 1 argument", ""},
    };
    for (const Case& c : cases) {
        err.str("");
        // Cleared for each case, so a refused tap must leave the list empty.
        tapped.clear();
        EXPECT_EQ(run(c.script), c.status) << c.script;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.script << "\n" << err.str();
        EXPECT_EQ(tapped.empty() ? std::string() : tapped.front(), c.tapped) << c.script;
    }
}

TEST_F(Runner, KeysArriveThroughTheWindowsKeyboardPath) {
    KeysSeen seen;
    engine.scenes().registerScene(
        "Keys", [&seen](Scene& s) { s.createObject("Watcher").addComponent<KeyWatcher>().seen = &seen; });
    ASSERT_TRUE(engine.scenes().loadSceneNow("Keys"));
    engine.step(1.0 / 60);
    struct Case {
        const char* script;
        SDL_Keycode key;
        bool back;
        const char* typed;
    };
    const Case cases[] = {
        {"key escape", SDLK_ESCAPE, true, ""},
        {"key back", SDLK_AC_BACK, true, ""},
        {"key Return", SDLK_RETURN, false, ""},
        {"key enter", SDLK_RETURN, false, ""},
        {"key space", SDLK_SPACE, false, " "},
        {"key backspace", SDLK_BACKSPACE, false, ""},
        {"key tab", SDLK_TAB, false, ""},
        {"key A", SDLK_a, false, "a"},
        {"key 7", SDLK_7, false, "7"},
        {"key Left", SDLK_LEFT, false, ""},
        {"key Keypad Enter", SDLK_KP_ENTER, false, ""},
    };
    for (const Case& c : cases) {
        // Assigned in place, so the pointer held by the watcher stays valid while the counts start
        // again from zero.
        seen = KeysSeen{};
        seen.watch = c.key;
        err.str("");
        EXPECT_EQ(run(c.script), 0) << c.script << "\n" << err.str();
        // Down one frame, up the next, and nothing left held.
        EXPECT_EQ(seen.pressed, 1) << c.script;
        EXPECT_EQ(seen.released, 1) << c.script;
        // A press seen in frame 10 must be released in frame 11. A key kept down one frame longer
        // would fail here and in the held count.
        EXPECT_EQ(seen.releasedFrame, seen.pressedFrame + 1) << c.script;
        EXPECT_EQ(seen.heldFrames, 1) << c.script;
        EXPECT_FALSE(engine.input().keyHeld(c.key)) << c.script;
        EXPECT_EQ(seen.backPresses, c.back ? 1 : 0) << c.script;
        EXPECT_EQ(seen.text, c.typed) << c.script;
    }

    // F11 belongs to the window (fullscreen), as it does for a player.
    seen = KeysSeen{};
    seen.watch = SDLK_F11;
    // The script still succeeds, though the game never sees the key go down.
    EXPECT_EQ(run("key f11"), 0);
    EXPECT_EQ(seen.pressed, 0);

    err.str("");
    EXPECT_EQ(run("key blorp"), 2);
    EXPECT_NE(err.str().find("no key is named \"blorp\""), std::string::npos) << err.str();
    EXPECT_EQ(run("key"), 2);
    EXPECT_NE(err.str().find("key needs 1 argument"), std::string::npos) << err.str();
}

TEST_F(Runner, SceneLoadsAndWaitsUseGameTime) {
    double before = engine.context().time.time;
    EXPECT_EQ(run("scene Other\nexpect-scene Other\nwait 1.5\n"), 0) << err.str();
    // At 60 frames a second the wait is 90 frames, and two more are expected for the rest of the
    // script. The tolerance is just over one frame (0.0167 s), so 91 to 93 frames pass and 90
    // fail.
    EXPECT_NEAR(engine.context().time.time - before, 1.5 + 2.0 / 60, 0.02);
}

TEST_F(Runner, MissingSceneIsLogged) {
    // Must exist before the run to catch the message logged during it.
    log::Capture cap;
    run("scene Nowhere\n");
    EXPECT_TRUE(cap.contains("Can't load scene: "));
}

TEST_F(Runner, TheWatchdogEndsARunawayScript) {
    EXPECT_EQ(run("spin\n", 0.2), 3);
}

} // namespace
