#pragma once
// The headless engine the scene tests run on: no window, no audio device, an
// in-memory store. `headlessConfig` gives its configuration; `HeadlessEngineTest`
// is a fixture owning an engine built from the configuration its derived
// fixture hands in, started in SetUp with the log echo silenced and shut down
// in TearDown.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace wn::test {

// Seed 0 seeds from the clock, as the engine's own default does.
inline EngineConfig headlessConfig(std::uint64_t seed = 0, int width = 270, int height = 480,
                                   bool drawEveryFrame = true) {
    EngineConfig c;
    c.headless = true;
    c.memoryPrefs = true;
    c.audioDevice = false;
    c.seed = seed;
    c.windowWidth = width;
    c.windowHeight = height;
    c.drawEveryFrame = drawEveryFrame;
    return c;
}

// A derived fixture that does more in SetUp calls this one first and returns
// when it failed (`if (HasFatalFailure()) return;`).
struct HeadlessEngineTest : ::testing::Test {
    wn::Engine engine;

    explicit HeadlessEngineTest(EngineConfig config) : engine(std::move(config)) {}

    void SetUp() override {
        wn::log::setEchoToStderr(false);
        std::string why;
        ASSERT_TRUE(engine.init(&why)) << why;
    }
    void TearDown() override {
        engine.shutdown();
        wn::log::setEchoToStderr(true);
    }
};

} // namespace wn::test
