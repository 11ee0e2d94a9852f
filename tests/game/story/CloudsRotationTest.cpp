#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/story/Clouds_Rotation.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float yawOf(const wn::Transform& t) {
    wn::Vec3 f = t.rotation().rotate({1, 0, 0});
    return std::atan2(-f.z, f.x) * 180.0f / 3.14159265f;
}

// The dome keeps its speed but changes the picture only ten times a second, so
// the frames in between draw nothing new and an idle room can sleep.
TEST(CloudsRotation, TurnsAtItsSpeedInTenStepsASecond) {
    wn::Engine engine(wn::test::headlessConfig(0, 540, 960)); // the engine's default size
    wn::log::setEchoToStderr(false);
    std::string why;
    ASSERT_TRUE(engine.init(&why)) << why;
    wn::SceneObject* sky = nullptr;
    engine.scenes().registerScene("Sky", [&sky](wn::Scene& s) {
        sky = &s.createObject("Clouds");
        sky->addComponent<Clouds_Rotation>().Speed = 6;
    });
    ASSERT_TRUE(engine.scenes().loadSceneNow("Sky"));
    ASSERT_NE(sky, nullptr);
    float start = yawOf(sky->transform()), last = start;
    int changes = 0;
    for (int i = 0; i < 120; ++i) {
        engine.step(1.0 / 60);
        float now = yawOf(sky->transform());
        if (std::fabs(now - last) > 1e-4f) ++changes;
        last = now;
    }
    EXPECT_NEAR(std::fabs(last - start), 12.0f, 0.25f); // 6 degrees a second for 2 s
    EXPECT_GE(changes, 18);
    EXPECT_LE(changes, 21);
    engine.shutdown();
    wn::log::setEchoToStderr(true);
}

} // namespace
