// The idle-aware main loop: while nothing moves it sleeps, yet timers and
// network answers still arrive on time.
#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace wn;

namespace {

using Clock = std::chrono::steady_clock;

struct Seen {
    double call = -1, routine = -1, http = -1;
    long status = 0;
    std::string body;
    uint64_t steps = 0; // when the last of the three came
};

// Started with nothing on screen moving: one delayed call, one routine waiting
// real seconds, one request to a server that answers after 300 ms.
struct Sleeper : Component {
    Engine* engine = nullptr;
    Seen* seen = nullptr;
    std::string url;
    Clock::time_point t0;

    double since() const { return std::chrono::duration<double>(Clock::now() - t0).count(); }
    void finishIfDone() {
        if (seen->call < 0 || seen->routine < 0 || seen->http < 0) return;
        seen->steps = engine->frameCounters().steps;
        engine->requestQuit();
    }
    void start() override {
        t0 = Clock::now();
        invoke("ding", 0.6, [this] {
            seen->call = since();
            finishIfDone();
        });
        startRoutine([](Sleeper* self) -> Routine {
            co_await waitRealSeconds(0.8);
            self->seen->routine = self->since();
            self->finishIfDone();
        }(this));
        context().http->get(url, {}, [this](const HttpRequest& r) {
            seen->http = since();
            seen->status = r.status();
            seen->body = r.text();
            finishIfDone();
        });
        invoke("watchdog", 15, [this] { engine->requestQuit(); });
    }
};

TEST(IdleLoop, SleepsButFiresTimersAndNetworkAnswersOnTime) {
    test::LoopbackServer server;
    EngineConfig c;
    c.headless = true; // no display here; the loop under test is the windowed one
    c.idleLoop = EngineConfig::IdleLoop::On;
    c.memoryPrefs = true;
    c.audioDevice = false;
    Engine engine(c);
    ASSERT_TRUE(engine.init(nullptr));
    Seen seen;
    engine.scenes().registerScene("Idle", [&](Scene& s) {
        auto& sleeper = s.createObject("sleeper").addComponent<Sleeper>();
        sleeper.engine = &engine;
        sleeper.seen = &seen;
        sleeper.url = server.url("/slow/300");
    });
    ASSERT_TRUE(engine.scenes().loadSceneNow("Idle"));
    engine.run();

    // Not before time, and not a poll interval late either. The timers count
    // from the start of the frame, read a moment before start() takes t0, so
    // "on time" may read a few milliseconds early here under a loaded machine.
    constexpr double early = 0.01;
    EXPECT_GE(seen.call, 0.6 - early);
    EXPECT_LT(seen.call, 0.6 + 0.25);
    EXPECT_GE(seen.routine, 0.8 - early);
    EXPECT_LT(seen.routine, 0.8 + 0.25);
    // The answer comes at 300 ms, well before any timer would wake the loop.
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "slow");
    EXPECT_GE(seen.http, 0.3);
    EXPECT_LT(seen.http, 0.55);
    // A loop that kept drawing would have stepped about 48 times in those 0.8 s;
    // this one stepped for its start, the answer and each timer.
    EXPECT_GT(seen.steps, 0u);
    EXPECT_LT(seen.steps, 20u);
}

// Changes the picture only in the steps it asks to be woken for, as a slow
// animation between still frames does (clouds turning in steps).
struct Ticker : Component {
    Engine* engine = nullptr;
    Image* image = nullptr;
    int ticks = 0;
    double due = 0;
    void start() override { schedule(); }
    void schedule() {
        due = time().unscaledTime + 0.05;
        context().frames.wakeIn(0.05);
    }
    void update() override {
        if (time().unscaledTime + 1e-9 < due) return;
        image->color = ticks % 2 ? Color::white() : Color::black();
        if (++ticks == 6) {
            engine->requestQuit();
            return;
        }
        schedule();
    }
};

TEST(IdleLoop, AStepAskedForWithWakeInIsDrawn) {
    EngineConfig c;
    c.headless = true;
    c.idleLoop = EngineConfig::IdleLoop::On;
    c.memoryPrefs = true;
    c.audioDevice = false;
    Engine engine(c);
    ASSERT_TRUE(engine.init(nullptr));
    engine.scenes().registerScene("Tick", [&](Scene& s) {
        SceneObject& canvas = s.createObject("Canvas", true);
        canvas.addComponent<Canvas>();
        SceneObject& dot = canvas.addChild("Dot", true);
        dot.rectTransform()->sizeDelta = {200, 200};
        auto& t = dot.addComponent<Ticker>();
        t.engine = &engine;
        t.image = &dot.addComponent<Image>();
    });
    ASSERT_TRUE(engine.scenes().loadSceneNow("Tick"));
    engine.run();
    // The first picture, then one for each of the five changes after it.
    EXPECT_GE(engine.frameCounters().presents, 6u);
}

EngineConfig sleepingLoop() {
    EngineConfig c;
    c.headless = true; // the loop under test is the windowed one, drawn off screen
    c.idleLoop = EngineConfig::IdleLoop::On;
    c.memoryPrefs = true;
    c.audioDevice = false;
    return c;
}

// A still screen: a picture, and whatever the case adds to it (a wait that
// never ends, a timer...). `act` runs in update() when `due` is set.
struct StillScreen : Component {
    std::function<void(StillScreen&)> onStart, act;
    Image* image = nullptr;
    bool due = false, acted = false;
    void start() override {
        if (onStart) onStart(*this);
    }
    void update() override {
        if (!due || !act) return;
        due = false;
        act(*this);
        acted = true;
    }
};

struct StillEngine {
    Engine engine{sleepingLoop()};
    StillScreen* screen = nullptr;
    explicit StillEngine(std::function<void(StillScreen&)> onStart) {
        EXPECT_TRUE(engine.init(nullptr));
        engine.scenes().registerScene("Still", [&](Scene& s) {
            SceneObject& canvas = s.createObject("Canvas", true);
            canvas.addComponent<Canvas>();
            SceneObject& dot = canvas.addChild("Dot", true);
            dot.rectTransform()->sizeDelta = {200, 200};
            screen = &dot.addComponent<StillScreen>();
            screen->image = &dot.addComponent<Image>();
            screen->onStart = onStart;
        });
        EXPECT_TRUE(engine.scenes().loadSceneNow("Still"));
        // The scene's first frames: started, laid out, drawn, shown.
        for (int i = 0; i < 3; ++i)
            engine.step(1.0 / 60);
    }
};

// Longer than any timer of these screens: nothing but input would wake the loop.
constexpr double kOnlyInput = 60;

// Nothing moves, so nothing is scheduled: not a slow poll for a condition,
// not one more frame after the picture changed.
TEST(IdleLoop, AStillScreenSchedulesNoFrame) {
    struct Case {
        const char* what;
        std::function<void(StillScreen&)> onStart;
    };
    const std::vector<Case> cases = {
        {"nothing at all", [](StillScreen&) {}},
        {"a routine waits for a condition nobody makes true",
         [](StillScreen& s) {
             s.startRoutine([]() -> Routine { co_await waitUntil([] { return false; }); }());
         }},
        {"the last step changed the picture",
         [](StillScreen& s) { s.act = [](StillScreen& self) { self.image->color = Color::black(); }; }},
        {"an ad-like controller waits for a flag and a timer far away",
         [](StillScreen& s) {
             s.startRoutine([]() -> Routine { co_await waitUntil([] { return false; }); }());
             s.invoke("far", 600, [] {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StillEngine still(c.onStart);
        ASSERT_NE(still.screen, nullptr);
        // One more step, as a wake-up of the loop runs it; the case may change the picture in it.
        still.screen->due = true;
        still.engine.step(1.0 / 60);
        EXPECT_EQ(still.screen->acted, bool(still.screen->act));
        const uint64_t shown = still.engine.frameCounters().presents;
        EXPECT_GT(still.engine.secondsUntilNextFrame(), kOnlyInput);
        // A frame stepped anyway shows the same picture: it is dropped before it is drawn.
        const uint64_t submitted = still.engine.renderer().framesSubmitted();
        still.engine.step(1.0 / 60);
        EXPECT_EQ(still.engine.renderer().framesSubmitted(), submitted);
        EXPECT_EQ(still.engine.frameCounters().presents, shown);
        EXPECT_GT(still.engine.secondsUntilNextFrame(), kOnlyInput);
    }
}

// Whatever is due wakes the loop at its time, read off the stepped clock: not
// before, and no later; after it has run the loop sleeps again.
TEST(IdleLoop, SleepsUntilTheNextDueRoutineCallOrSound) {
    struct Case {
        const char* what;
        double dueIn; // at most this long after the scene's start
        std::function<void(StillScreen&)> onStart;
        std::function<bool(StillScreen&)> done;
    };
    auto acted = [](StillScreen& s) { return s.acted; };
    const std::vector<Case> cases = {
        {"a routine waiting real seconds", 2.5,
         [](StillScreen& s) {
             s.startRoutine([](StillScreen* self) -> Routine {
                 co_await waitRealSeconds(2.5);
                 self->acted = true;
             }(&s));
         },
         acted},
        {"a delayed call", 1.5, [](StillScreen& s) { s.invoke("later", 1.5, [&s] { s.acted = true; }); },
         acted},
        {"a routine waiting game seconds at half speed", 2.0,
         [](StillScreen& s) {
             s.context().time.timeScale = 0.5f;
             s.startRoutine([](StillScreen* self) -> Routine {
                 co_await waitSeconds(1.0);
                 self->acted = true;
             }(&s));
         },
         acted},
        {"a one-shot sound ending (the output may stop then)", 0.75,
         [](StillScreen& s) {
             std::vector<int16_t> samples(size_t(0.75 * 44100) * 2, 1000);
             auto& source = s.object().addComponent<AudioSource>();
             source.setClip(AudioClip::fromSamples("tone", 44100, 2, std::move(samples)));
             source.play();
         },
         [](StillScreen& s) { return !s.object().getComponent<AudioSource>()->isPlaying(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StillEngine still(c.onStart);
        ASSERT_NE(still.screen, nullptr);
        Engine& e = still.engine;
        const double wait = e.secondsUntilNextFrame();
        EXPECT_GT(wait, c.dueIn - 0.1);
        EXPECT_LE(wait, c.dueIn);
        e.step(wait - 0.01);
        EXPECT_FALSE(c.done(*still.screen)) << "due before its time";
        const double rest = e.secondsUntilNextFrame();
        EXPECT_LE(rest, 0.01 + 1e-9);
        e.step(rest + 0.001);
        EXPECT_TRUE(c.done(*still.screen));
        e.step(1.0 / 60);
        EXPECT_GT(e.secondsUntilNextFrame(), kOnlyInput);
    }
}

// Changes the picture in every update without asking for frames, as the
// room's breathing people do: it moves only in frames something else wants.
struct Breather : Component {
    Image* image = nullptr;
    int updates = 0;
    void update() override { image->color = Color{0.5f, 0.5f, float(++updates % 100) / 100, 1}; }
};

// A slow animation's tick (a wakeIn) draws and shows one frame. The step that
// tests a waited-for condition again right after it is drawn only if the test
// lets something run, whatever changes by itself meanwhile.
TEST(IdleLoop, ATickDrawsOneFrameAndTheConditionTestAfterItNone) {
    StillEngine still([](StillScreen& s) {
        s.startRoutine([]() -> Routine { co_await waitUntil([] { return false; }); }());
        s.object().addComponent<Breather>().image = s.image;
        s.context().frames.wakeIn(0.1);
    });
    ASSERT_NE(still.screen, nullptr);
    Engine& e = still.engine;
    double wait = e.secondsUntilNextFrame();
    ASSERT_GT(wait, 0);
    ASSERT_LT(wait, 0.1 + 1e-9);
    const uint64_t before = e.frameCounters().presents;
    wait = e.loopTurn(wait + 0.001, true); // the tick
    EXPECT_EQ(e.frameCounters().presents, before + 1);
    EXPECT_EQ(wait, 0) << "the condition is tested again at once";
    const uint64_t submitted = e.renderer().framesSubmitted();
    wait = e.loopTurn(1.0 / 60, false);
    EXPECT_EQ(e.frameCounters().presents, before + 1) << "the test of the condition drew a frame";
    EXPECT_EQ(e.renderer().framesSubmitted(), submitted);
    EXPECT_GT(wait, kOnlyInput);
}

// A button's press fade moves in update(): the loop keeps drawing until it has
// settled exactly on its colour and size, then sleeps.
TEST(IdleLoop, AButtonsFadeRunsToItsEndAndThenTheLoopSleeps) {
    Button* button = nullptr;
    StillEngine still([&button](StillScreen& s) { button = &s.object().addComponent<Button>(); });
    ASSERT_NE(button, nullptr);
    Engine& e = still.engine;
    auto mouse = [&e](Uint32 type) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = e.renderer().width() / 2;
        ev.button.y = e.renderer().height() / 2;
        SDL_PushEvent(&ev);
        e.step(1.0 / 60);
    };
    mouse(SDL_MOUSEBUTTONDOWN);
    EXPECT_TRUE(button->isPressed());
    mouse(SDL_MOUSEBUTTONUP);
    int steps = 0;
    while (e.secondsUntilNextFrame() == 0 && steps < 600) {
        e.step(1.0 / 60);
        ++steps;
    }
    EXPECT_LT(steps, 600) << "the fade never settled";
    EXPECT_EQ(button->visualScale(), 1.0f);
    const Color tint = still.screen->image->tint(), white = Color::white();
    EXPECT_TRUE(tint.r == white.r && tint.g == white.g && tint.b == white.b && tint.a == white.a)
        << "the fade stopped at (" << tint.r << ", " << tint.g << ", " << tint.b << ")";
    EXPECT_GT(e.secondsUntilNextFrame(), kOnlyInput);
}

// Sleeping in the event queue, the loop wakes the moment a key comes in
// (pushed from another thread, as the window system's events arrive).
struct KeyWatcher : Component {
    Engine* engine = nullptr;
    struct Outcome {
        bool seen = false, timedOut = false;
    }* outcome = nullptr;
    void start() override {
        // Only reached if the key never woke the loop.
        invoke("watchdog", 20, [this] {
            outcome->timedOut = true;
            engine->requestQuit();
        });
    }
    void update() override {
        if (!context().input->keyPressedThisFrame(SDLK_a)) return;
        outcome->seen = true;
        engine->requestQuit();
    }
};

TEST(IdleLoop, WakesAtOnceOnInput) {
    Engine engine(sleepingLoop());
    ASSERT_TRUE(engine.init(nullptr));
    KeyWatcher::Outcome outcome;
    engine.scenes().registerScene("Keys", [&](Scene& s) {
        auto& watcher = s.createObject("watcher").addComponent<KeyWatcher>();
        watcher.engine = &engine;
        watcher.outcome = &outcome;
    });
    ASSERT_TRUE(engine.scenes().loadSceneNow("Keys"));
    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_a;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    });
    engine.run();
    typist.join();
    EXPECT_TRUE(outcome.seen);
    EXPECT_FALSE(outcome.timedOut) << "the loop slept through the key";
    // It slept while waiting: a loop that kept stepping would have run about 18 steps.
    EXPECT_LT(engine.frameCounters().steps, 10u);
}

} // namespace
