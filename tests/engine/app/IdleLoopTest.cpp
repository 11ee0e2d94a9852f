// The idle-aware main loop: while nothing moves it sleeps, yet timers and
// network answers still arrive on time.
#include "engine/app/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>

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

} // namespace
