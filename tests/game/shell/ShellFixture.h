#pragma once
// A headless engine with an in-memory store for the shell's scene tests.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

struct ShellFixture : ::testing::Test {
    wn::Engine engine{config()};

    static wn::EngineConfig config() {
        wn::EngineConfig c;
        c.headless = true;
        c.memoryPrefs = true;
        c.audioDevice = false;
        c.seed = 7;
        c.windowWidth = 270;
        c.windowHeight = 480;
        return c;
    }
    void SetUp() override {
        wn::log::setEchoToStderr(false);
        std::string why;
        ASSERT_TRUE(engine.init(&why)) << why;
    }
    void TearDown() override {
        engine.shutdown();
        wn::log::setEchoToStderr(true);
    }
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
    void seconds(double s) {
        double start = engine.context().time.time;
        while (engine.context().time.time - start < s - 1e-9)
            engine.step(1.0 / 60.0);
    }
    wn::PreferenceStore& prefs() { return engine.prefs(); }
};
