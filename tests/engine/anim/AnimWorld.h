#pragma once
// A live scene stepped the way the app does it, down to the animator and tween phase.
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/TweenSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wn::test {

// Records the animation events and lifecycle calls that reach it.
struct EventRecorder : Component {
    std::vector<std::string>* out;
    std::string tag;
    EventRecorder(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
    void onAnimationEvent(std::string_view name) override { out->push_back(tag + ":" + std::string(name)); }
};

struct AnimWorld : ::testing::Test {
    EngineContext ctx;
    TweenSystem tweens;
    SceneManager scenes{ctx};

    AnimWorld() {
        log::setEchoToStderr(false);
        ctx.tweens = &tweens;
        scenes.registerScene("Test", [](Scene&) {});
        scenes.loadSceneNow("Test");
    }
    ~AnimWorld() override { log::setEchoToStderr(true); }

    Scene& scene() { return *scenes.activeScene(); }

    // One frame; `dt` is game time, `realDt` real time (negative: same as dt).
    void frame(float dt = 1.0f / 60, float realDt = -1) {
        if (realDt < 0) realDt = dt;
        ctx.time.frameCount++;
        ctx.time.deltaTime = dt;
        ctx.time.unscaledDeltaTime = realDt;
        ctx.time.time += dt;
        ctx.time.unscaledTime += realDt;
        ctx.clock.frame = ctx.time.frameCount;
        ctx.clock.gameTime = ctx.time.time;
        ctx.clock.realTime = ctx.time.unscaledTime;
        scenes.forEachScene([](Scene& s) { s.runUpdate(); });
        scenes.forEachScene([](Scene& s) { s.runRoutines(); });
        AnimatorSystem::step(scenes, dt, realDt);
        tweens.step(dt, realDt);
        scenes.forEachScene([](Scene& s) { s.runLateUpdate(); });
        scenes.forEachScene([](Scene& s) { s.runEndOfFrame(); });
        scenes.forEachScene([](Scene& s) { s.processDestroys(); });
        scenes.applyPendingSwitch();
    }
    void run(float seconds, float dt = 1.0f / 60) {
        int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
};

} // namespace wn::test
