// The sky round a room, drawn at a wide window at the camera's lowest and
// highest angles and all the way round: it fills the whole view, and its colour
// runs smoothly through the horizon with no edge or band to be seen.
#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/scenes/LocationScene.h"
#include "game/story/OrbitCamera.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

struct RoomSkyTest : wn::test::HeadlessEngineTest {
    RoomSkyTest() : HeadlessEngineTest(config()) {}
    static wn::EngineConfig config() {
        wn::EngineConfig c = wn::test::headlessConfig(5, 1280, 720);
        c.contentDir = std::filesystem::path(WORDNEST_SOURCE_DIR) / "content";
        return c;
    }
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        if (HasFatalFailure()) return;
        LocationScene::registerAll(engine);
    }
};

float channelGap(wn::Color a, wn::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

} // namespace

TEST_F(RoomSkyTest, TheSkyFillsTheViewAndFadesWithoutEdges) {
    const wn::Color gap{1, 0, 1, 1}; // shows where nothing was drawn
    struct Window {
        int w, h;
        float largestStep; // of 255, between neighbouring pixels
    } windows[] = {
        {320, 180, 12}, // the window's shape, fewer pixels: no gap, no edge
        // The full wide window: the fade spreads over hundreds of pixels, so
        // neighbours differ by a shade at most; a band of even colour ending
        // in a step of several shades reads as a ring.
        {1280, 720, 1.5f},
    };
    for (const Window& window : windows)
        for (const char* room : {"decor1", "decor2"}) {
            SCOPED_TRACE(room);
            SCOPED_TRACE(std::to_string(window.w) + "x" + std::to_string(window.h));
            const int kW = window.w, kH = window.h;
            std::string why;
            ASSERT_TRUE(engine.scenes().loadSceneNow(room, &why)) << why;
            engine.step(1.0 / 60.0);
            wn::Scene& scene = *engine.scenes().activeScene();
            auto* orbit = scene.findObjectOfType<OrbitCamera>();
            wn::SceneObject* dome = scene.findPath("Sky/SkyDome");
            ASSERT_NE(orbit, nullptr);
            ASSERT_NE(dome, nullptr);
            for (float tilt : {1e4f, -1e4f}) { // the lowest, then the highest angle
                orbit->orbitBy({0, tilt});
                for (int quarter = 0; quarter < 4; ++quarter) {
                    SCOPED_TRACE("pitch " + std::to_string(orbit->pitch()) + " yaw " +
                                 std::to_string(orbit->yaw()));
                    orbit->snap();
                    engine.step(1.0 / 60.0);
                    wn::Camera* cam = wn::Camera::main(scene);
                    ASSERT_NE(cam, nullptr);
                    wn::Camera3D view = cam->camera3D();
                    view.setViewport(kW, kH);
                    std::vector<wn::MeshInstance> sky;
                    for (wn::MeshRenderer* m : dome->getComponentsInChildren<wn::MeshRenderer>())
                        sky.push_back({m->mesh.get(), m->transform().localToWorldMatrix(), m->color});
                    for (wn::MeshInstance& i : sky)
                        i.unlit = true;
                    auto r = wn::Renderer::createSoftware(kW, kH);
                    ASSERT_NE(r, nullptr);
                    r->beginFrame(gap);
                    wn::MeshDrawer drawer;
                    drawer.draw(*r, view, sky);
                    const std::vector<uint8_t> px = r->readPixels();
                    ASSERT_EQ(px.size(), size_t(kW * kH * 4));
                    auto at = [&](int x, int y) {
                        const uint8_t* p = &px[size_t((y * kW + x) * 4)];
                        return wn::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
                    };
                    int holes = 0;
                    float steepest = 0;
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x) {
                            wn::Color c = at(x, y);
                            if (channelGap(c, gap) < 0.02f) ++holes;
                            if (x > 0) steepest = std::max(steepest, channelGap(c, at(x - 1, y)));
                            if (y > 0) steepest = std::max(steepest, channelGap(c, at(x, y - 1)));
                        }
                    EXPECT_EQ(holes, 0);
                    EXPECT_LE(steepest * 255, window.largestStep);
                    orbit->orbitBy({90 / orbit->rotationSpeed, 0});
                }
            }
        }
}
