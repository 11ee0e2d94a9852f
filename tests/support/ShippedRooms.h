#pragma once
// A headless engine over the shipped content with the location scenes
// registered, for tests that open the rooms as players see them:
// `ShippedRoomsTest` as a fixture, or `shippedRoomsConfig` for a test that
// makes engines of its own.
#include "engine/app/Engine.h"
#include "game/scenes/LocationScene.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ShippedStory.h"

#include <gtest/gtest.h>

namespace wn::test {

// A headless engine at a `width` x `height` window over the shipped content.
inline EngineConfig shippedRoomsConfig(int width, int height) {
    EngineConfig c = headlessConfig(5, width, height);
    c.contentDir = shippedContentDir();
    return c;
}

// A started headless engine over the shipped content, its rooms ready to load by name.
struct ShippedRoomsTest : HeadlessEngineTest {
    explicit ShippedRoomsTest(int width = 540, int height = 960)
        : HeadlessEngineTest(shippedRoomsConfig(width, height)) {}
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        if (HasFatalFailure()) return;
        LocationScene::registerAll(engine);
    }
};

} // namespace wn::test
