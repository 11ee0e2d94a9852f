// The drawer's world order: small scenes whose parts pass through each other,
// seen from all round, and the rule for decals lying on their base.
#include "PixelTestSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "tests/support/DrawOrderCheck.h"

#include <cmath>
#include <functional>

namespace wn {
namespace {

Camera3D orbiting(float yawDeg, float pitchDeg, float distance, int w = 256, int h = 256) {
    float yaw = yawDeg * kDegToRad, pitch = pitchDeg * kDegToRad;
    Vec3 offset{std::sin(yaw) * std::cos(pitch) * distance, std::sin(pitch) * distance,
                std::cos(yaw) * std::cos(pitch) * distance};
    Camera3D c;
    c.position = offset;
    c.rotation = Quat::lookRotation(-offset);
    c.fieldOfView = 50;
    c.nearClip = 0.1f;
    c.setViewport(w, h);
    return c;
}

TEST(BspOrderTest, PartsPassingThroughEachOtherAreDrawnInOrderFromEverySide) {
    Mesh board = Mesh::box({3, 1, 0.2f}, test::kRed), wall = Mesh::box({4, 3, 0.2f}, test::kGreen),
         frame = Mesh::box({1.5f, 1.5f, 0.3f}, test::kBlue), top = Mesh::box({2, 0.1f, 1}, test::kGreen),
         leg = Mesh::cylinder(0.1f, 1.2f, 12, test::kRed);
    struct Case {
        const char* name;
        std::vector<MeshInstance> parts;
    } cases[] = {
        {"boards crossing in an X",
         {{&board, Mat4::rotate(Quat::axisAngle({0, 1, 0}, 40))},
          {&board, Mat4::rotate(Quat::axisAngle({0, 1, 0}, -40))}}},
        {"a window frame sunk into its wall",
         {{&wall, Mat4::identity()}, {&frame, Mat4::translate({0.3f, 0.2f, 0.05f})}}},
        {"a leg through a table top", {{&top, Mat4::identity()}, {&leg, Mat4::translate({0.6f, 0, 0.2f})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = test::makeRenderer(256, 256);
        MeshDrawer drawer;
        drawer.recordTriangles(true);
        int compared = 0;
        for (float yaw = 0; yaw < 360; yaw += 30)
            for (float pitch : {-50.0f, 0.0f, 35.0f, 80.0f}) {
                SCOPED_TRACE(testing::Message() << "yaw " << yaw << " pitch " << pitch);
                Camera3D cam = orbiting(yaw, pitch, 6);
                drawer.draw(*r, cam, c.parts);
                test::DrawOrderFaults faults = test::findDrawOrderFaults(cam, drawer.drawnTriangles());
                compared += faults.pairsCompared;
                EXPECT_EQ(faults.wrong, 0) << faults.first;
            }
        EXPECT_GT(compared, 0);
    }
}

TEST(BspOrderTest, ADecalShowsOnItsBaseWhateverTheListOrder) {
    Mesh base = Mesh::plane({10, 10}, test::kGreen), decal = Mesh::plane({1, 1}, test::kRed);
    DirectionalLight flat;
    flat.ambient = Color::white();
    flat.intensity = 0;
    MeshInstance b{&base, Mat4::identity()}, d{&decal, Mat4::identity()};
    d.order = 1;
    for (auto list : {std::vector<MeshInstance>{b, d}, std::vector<MeshInstance>{d, b}}) {
        auto r = test::makeRenderer(64, 64);
        r->beginFrame(test::kBackground);
        MeshDrawer drawer;
        drawer.draw(*r, orbiting(20, 60, 5, 64, 64), list, flat);
        EXPECT_TRUE(test::near(r->readPixel(32, 32), test::kRed));
        EXPECT_TRUE(test::near(r->readPixel(32, 8), test::kGreen));
    }
}

TEST(BspOrderTest, TheWorldIsSortedAgainOnlyWhenItChanges) {
    Mesh box = Mesh::box({1, 1, 1}, test::kRed), floor = Mesh::plane({6, 6}, test::kGreen);
    auto r = test::makeRenderer(64, 64);
    MeshDrawer drawer;
    std::vector<MeshInstance> world{{&floor, Mat4::identity()}, {&box, Mat4::translate({0, 0.5f, 0})}};
    drawer.draw(*r, orbiting(0, 40, 6), world);
    EXPECT_TRUE(drawer.stats().rebuilt);

    struct Step {
        const char* name;
        std::function<void()> change;
        bool rebuilds;
    } steps[] = {
        {"the same frame again", [] {}, false},
        {"another colour", [&] { world[1].color = test::kBlue; }, false},
        {"a cut-away wall", [&] { world[1].cutaway = true; }, false},
        {"a moved piece",
         [&] {
             world[1].model = Mat4::translate({1, 0.5f, 0});
         },
         true},
        {"another mesh", [&] { world[1].mesh = &floor; }, true},
        {"a piece gone", [&] { world.pop_back(); }, true},
        {"a piece added",
         [&] {
             world.push_back({&box, Mat4::translate({-1, 0.5f, 0})});
         },
         true},
        {"a backdrop added",
         [&] {
             world.push_back({&box, Mat4::translate({0, -5, 0}), Color::white()});
             world.back().order = -1;
         },
         false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        drawer.draw(*r, orbiting(45, 30, 6), world);
        EXPECT_EQ(drawer.stats().rebuilt, s.rebuilds);
    }
}

} // namespace
} // namespace wn
