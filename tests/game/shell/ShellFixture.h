/*
 * Lets a test build a scene in code, make it active at once and advance the engine in fixed steps
 * of a sixtieth of a second, so timings follow engine time and not the wall clock.
 */
#pragma once
// A headless engine with an in-memory store for the shell's scene tests.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

struct ShellFixture : wn::test::HeadlessEngineTest {
    ShellFixture() : HeadlessEngineTest(wn::test::headlessConfig(7)) {}

    wn::Scene& load(const std::string& name, std::function<void(wn::Scene&)> build) {
        engine.scenes().registerScene(name, std::move(build));
        std::string why;
        EXPECT_TRUE(engine.scenes().loadSceneNow(name, &why)) << why;
        return *engine.scenes().activeScene();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60.0);
    }
    // Rounds up to whole frames: seconds(0.06) runs four. The 1e-9 slack stops rounding error from
    // adding an extra step.
    void seconds(double s) {
        double start = engine.context().time.time;
        while (engine.context().time.time - start < s - 1e-9)
            engine.step(1.0 / 60.0);
    }
    wn::PreferenceStore& prefs() { return engine.prefs(); }
};
