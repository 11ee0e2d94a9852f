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

// Draws small 3D scenes and checks which surfaces end up in front, either by reading pixels back
// or by examining the drawer's recorded triangles. The camera helper puts the eye on a sphere
// round the origin, looking inwards; yaw 0 and pitch 0 place it on +z. In the recording tests each
// draw is followed at once by a check with the same camera, since the record describes that view.
// One drawer lives through many draws, so a tree sorted for an earlier frame is tried from new
// viewpoints, and the rebuilt flag tells when it was sorted afresh.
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
        // Recording has to be on before the first draw, because the order check reads the triangle
        // list and no pixels; that is also why no frame is begun here.
        drawer.recordTriangles(true);
        int compared = 0;
        for (float yaw = 0; yaw < 360; yaw += 30)
            for (float pitch : {-50.0f, 0.0f, 35.0f, 80.0f}) {
                SCOPED_TRACE(testing::Message() << "yaw " << yaw << " pitch " << pitch);
                Camera3D cam = orbiting(yaw, pitch, 6);
                drawer.draw(*r, cam, c.parts);
                test::DrawOrderFaults faults = test::findDrawOrderFaults(cam, drawer.drawnTriangles());
                // Summed over the 12 yaws and 4 pitches, since a single view may have no
                // overlapping pair to compare.
                compared += faults.pairsCompared;
                EXPECT_EQ(faults.wrong, 0) << faults.first;
            }
        // Without this, a scene whose triangles were never compared would pass with zero faults.
        EXPECT_GT(compared, 0);
    }
}

TEST(BspOrderTest, ADecalShowsOnItsBaseWhateverTheListOrder) {
    Mesh base = Mesh::plane({10, 10}, test::kGreen), decal = Mesh::plane({1, 1}, test::kRed);
    DirectionalLight flat;
    // White ambient and no directional part leave the mesh colours as they are, so pixels can be
    // compared with plain red and green.
    flat.ambient = Color::white();
    flat.intensity = 0;
    MeshInstance b{&base, Mat4::identity()}, d{&decal, Mat4::identity()};
    // Both planes lie at y = 0, so distance cannot decide between them; the higher order is what
    // puts the decal on top.
    d.order = 1;
    for (auto list : {std::vector<MeshInstance>{b, d}, std::vector<MeshInstance>{d, b}}) {
        auto r = test::makeRenderer(64, 64);
        r->beginFrame(test::kBackground);
        // A new drawer for each list, so the second order cannot profit from anything sorted for
        // the first.
        MeshDrawer drawer;
        drawer.draw(*r, orbiting(20, 60, 5, 64, 64), list, flat);
        EXPECT_TRUE(test::near(r->readPixel(32, 32), test::kRed));
        // This pixel looks about 19 degrees above the view's centre and meets the floor some 2.5
        // units beyond the origin: outside the decal, which reaches 0.5, but still on the base,
        // which reaches 5.
        EXPECT_TRUE(test::near(r->readPixel(32, 8), test::kGreen));
    }
}

// A floor with a rug and a shadow pressed flat into its plane, and a table, a
// ring of stools and a ball standing on them: seen from anywhere above, the flat
// things come out whole (no leg's plane cuts them) and everything is in order.
TEST(BspOrderTest, WhatLiesFlatInTheFloorIsNeverCutByWhatStandsOnIt) {
    Mesh floor = Mesh::plane({8, 8}, test::kGreen), rug = Mesh::box({1, 1, 1}, test::kRed),
         shadow = Mesh::cylinder(0.5f, 1, 20, test::kBlue), top = Mesh::box({1.6f, 0.1f, 1}, test::kGreen),
         leg = Mesh::cylinder(0.05f, 0.7f, 12, test::kRed),
         stool = Mesh::cylinder(0.3f, 0.45f, 14, test::kBlue), ball = Mesh::sphere(0.3f, 10, 6, test::kRed);
    std::vector<MeshInstance> world{
        {&floor, Mat4::identity()},
        {&rug, Mat4::translate({0.2f, 0, 0.1f}) * Mat4::scale({3, 0, 2})},
        {&shadow, Mat4::translate({0, 0, 0.1f}) * Mat4::scale({2, 0, 1.3f})},
        {&top, Mat4::translate({0, 0.75f, 0.1f})},
        {&ball, Mat4::translate({-2, 0.3f, 1.5f})},
    };
    // Floor, rug and shadow share the plane y = 0, so these orders alone stack them. The indices
    // rely on the list above keeping its sequence.
    world[1].order = 1;
    world[2].order = 2;
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.3f, 0.5f})
            world.push_back({&leg, Mat4::translate({x, 0.35f, z})});
    for (int k = 0; k < 8; ++k) {
        float a = float(k) * kPi / 4;
        world.push_back({&stool, Mat4::translate({1.35f * std::cos(a), 0.225f, 0.1f + 1.1f * std::sin(a)})});
    }
    const int flat = 3; // the floor, the rug and the shadow come first
    auto r = test::makeRenderer(256, 256);
    MeshDrawer drawer;
    drawer.recordTriangles(true);
    for (float yaw = 0; yaw < 360; yaw += 45)
        for (float pitch : {15.0f, 40.0f, 75.0f}) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << " pitch " << pitch);
            // From 14 away the floor's corners, 5.66 from its middle, stay inside the 50 degree
            // view at each of these angles, so the screen's edge does not disturb the triangle
            // counts below.
            Camera3D cam = orbiting(yaw, pitch, 14);
            drawer.draw(*r, cam, world);
            // A triangle split by another piece's plane is recorded as several, making drawn
            // larger than whole; a lost one makes it smaller. Only equal counts mean that the flat
            // things came out uncut.
            int drawn[flat] = {}, whole[flat] = {};
            for (const MeshDrawer::DrawnTriangle& t : drawer.drawnTriangles())
                if (t.instance < flat) drawn[t.instance]++;
            for (int i = 0; i < flat; ++i) {
                const Mesh& m = *world[size_t(i)].mesh;
                for (const MeshTriangle& t : m.triangles) {
                    Vec3 a = world[size_t(i)].model.transformPoint(m.positions[size_t(t.a)]);
                    Vec3 b = world[size_t(i)].model.transformPoint(m.positions[size_t(t.b)]);
                    Vec3 c = world[size_t(i)].model.transformPoint(m.positions[size_t(t.c)]);
                    Vec3 n = Vec3::cross(b - a, c - a);
                    // Counts a triangle if it has area and its normal points towards the eye. For
                    // the rug that is 2 of 12: the 8 side triangles have no area and the 2 below
                    // face down.
                    whole[i] += n.lengthSq() > 0 && Vec3::dot(n, a - cam.position) < 0;
                }
                EXPECT_EQ(drawn[i], whole[i]) << "instance " << i;
            }
            test::DrawOrderFaults faults = test::findDrawOrderFaults(cam, drawer.drawnTriangles());
            EXPECT_EQ(faults.wrong, 0) << faults.first;
        }
}

TEST(BspOrderTest, TheWorldIsSortedAgainOnlyWhenItChanges) {
    Mesh box = Mesh::box({1, 1, 1}, test::kRed), floor = Mesh::plane({6, 6}, test::kGreen);
    auto r = test::makeRenderer(64, 64);
    MeshDrawer drawer;
    // The steps below change this list through references and address the box as world[1], so the
    // floor must stay first.
    std::vector<MeshInstance> world{{&floor, Mat4::identity()}, {&box, Mat4::translate({0, 0.5f, 0})}};
    drawer.draw(*r, orbiting(0, 40, 6), world);
    EXPECT_TRUE(drawer.stats().rebuilt);

    struct Step {
        const char* name;
        std::function<void()> change;
        bool rebuilds;
        int stillDrawsBefore = 0; // draws of the same world before the one checked, none rebuilding
    } steps[] = {
        {"the same frame again", [] {}, false},
        {"another colour", [&] { world[1].color = test::kBlue; }, false},
        {"a cut-away wall", [&] { world[1].cutaway = true; }, false},
        {"a moved piece",
         [&] {
             world[1].model = Mat4::translate({1, 0.5f, 0});
         },
         false},
        {"moved again",
         [&] {
             world[1].model = Mat4::translate({1.2f, 0.5f, 0});
         },
         false},
        {"the moved piece standing still for a while", [] {}, true, MeshDrawer::kSettleDraws - 1},
        {"and still after that", [] {}, false},
        {"a piece that says it moves", [&] { world[1].moves = true; }, true},
        {"standing still as it says it moves", [] {}, false, MeshDrawer::kSettleDraws * 2},
        {"it no longer moves", [&] { world[1].moves = false; }, true},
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
             // The negative order makes the difference: the piece added just before forced a
             // rebuild, this one must not.
             world.back().order = -1;
         },
         false},
    };
    // Each step starts from the world the previous one left, so reordering or removing one changes
    // what the later ones test.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        for (int k = 0; k < s.stillDrawsBefore; ++k) {
            drawer.draw(*r, orbiting(45, 30, 6), world);
            EXPECT_FALSE(drawer.stats().rebuilt) << "draw " << k;
        }
        // The first step also turns the camera from the opening view, so it shows that a new
        // viewpoint alone does not rebuild.
        drawer.draw(*r, orbiting(45, 30, 6), world);
        EXPECT_EQ(drawer.stats().rebuilt, s.rebuilds);
    }
}

// Pieces that move every frame are sorted into the still room's tree without
// building it again: through a wall, a table, each other, and while a pop
// scales them up from nothing.
TEST(BspOrderTest, MovingPiecesAreDrawnInOrderWithoutBuildingTheTreeAgain) {
    Mesh wall = Mesh::box({4, 3, 0.2f}, test::kGreen), top = Mesh::box({2, 0.1f, 1}, test::kGreen),
         floor = Mesh::plane({6, 6}, test::kGreen), crate = Mesh::box({0.8f, 0.8f, 0.8f}, test::kRed),
         pole = Mesh::cylinder(0.15f, 2.4f, 10, test::kBlue), rug = Mesh::plane({1.5f, 1}, test::kRed);
    // A shape that is not convex: two boards crossing, given as one mesh.
    Mesh cross = Mesh::box({1.6f, 0.3f, 0.3f}, test::kBlue);
    {
        Mesh other = Mesh::box({0.3f, 1.6f, 0.3f}, test::kBlue);
        // Taken before the insertion: the second board's corners land after the first's, so its
        // triangle indices must be shifted by the old corner count.
        int base = int(cross.positions.size());
        cross.positions.insert(cross.positions.end(), other.positions.begin(), other.positions.end());
        for (MeshTriangle t : other.triangles) {
            t.a += base;
            t.b += base;
            t.c += base;
            cross.triangles.push_back(t);
        }
        // The flag came with a single box and no longer holds for two crossing ones, so it has to
        // be cleared by hand.
        cross.convex = false;
    }
    std::vector<MeshInstance> still{{&floor, Mat4::identity()},
                                    {&wall, Mat4::translate({0, 1.5f, -0.5f})},
                                    {&top, Mat4::translate({0.5f, 0.8f, 0.6f})}};
    struct Mover {
        const Mesh* mesh;
        // Where it stands at time t in [0, 1].
        std::function<Mat4(float t)> at;
        int order = 4;
    };
    struct Case {
        const char* name;
        std::vector<Mover> movers;
    } cases[] = {
        {"a crate sliding through the wall and the table",
         {{&crate,
           [](float t) {
               // Meets the wall's middle, z = -0.5, at t = 0.22 and the table's, z = 0.6, at t =
               // 0.83.
               return Mat4::translate({-1.5f + 3 * t, 0.8f, -0.9f + 1.8f * t});
           }}}},
        {"a crate popping up from nothing",
         {{&crate,
           [](float t) {
               // The crate starts 0.04 wide, not at zero size, and its upper side reaches the
               // table top's underside at y = 0.75 when the scale is 0.375, near t = 0.27.
               return Mat4::translate({0.4f, 0.6f, 0.3f}) * Mat4::scale(Vec3{1, 1, 1} * (0.05f + 1.2f * t));
           }}}},
        {"a pole and a crate passing through each other",
         {{&crate,
           [](float t) {
               return Mat4::translate({-1 + 2 * t, 0.5f, 0.2f});
           }},
          {&pole,
           [](float t) {
               return Mat4::translate({0.2f, 1.2f, 1 - 1.2f * t}) *
                      Mat4::rotate(Quat::axisAngle({0, 0, 1}, 20 + 50 * t));
           }}}},
        {"a turning shape that is not convex",
         {{&cross,
           [](float t) {
               // The rightmost turn applies first: the shape is tilted about x, then spun about
               // the upright axis, then put in place.
               return Mat4::translate({0.3f, 1, 0.3f}) * Mat4::rotate(Quat::axisAngle({0, 1, 0}, 360 * t)) *
                      Mat4::rotate(Quat::axisAngle({1, 0, 0}, 30));
           }}}},
        {"a rug sliding over the floor",
         {{&rug,
           [](float t) {
               return Mat4::translate({-1 + 2 * t, 0, 0.5f});
           },
           1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = test::makeRenderer(256, 256);
        MeshDrawer drawer;
        drawer.recordTriangles(true);
        std::vector<MeshInstance> world = still;
        for (const Mover& m : c.movers) {
            MeshInstance inst{m.mesh, m.at(0)};
            inst.order = m.order;
            world.push_back(inst);
        }
        // The only draw that may build the tree, with the movers at t = 0; the 90 draws that
        // follow must manage with it.
        drawer.draw(*r, orbiting(0, 30, 6), world);
        EXPECT_TRUE(drawer.stats().rebuilt);
        int compared = 0, frames = 0;
        for (float t = 0; t <= 1; t += 0.125f)
            for (float yaw = 10; yaw < 360; yaw += 70)
                for (float pitch : {20.0f, 55.0f}) {
                    SCOPED_TRACE(testing::Message() << "t " << t << " yaw " << yaw << " pitch " << pitch);
                    // Each draw moves the pieces a little, as an animation does.
                    float wobble = float(frames++ % 7) * 0.004f;
                    // Movers were appended after the still pieces in the same sequence, hence the
                    // offset. The 0.004 keeps the first pose off t = 0, and the wobble differs
                    // between successive draws, so no piece stands still long enough to settle and
                    // cause a rebuild.
                    for (size_t k = 0; k < c.movers.size(); ++k)
                        world[still.size() + k].model = c.movers[k].at(t * 0.9f + 0.004f + wobble);
                    Camera3D cam = orbiting(yaw, pitch, 6);
                    drawer.draw(*r, cam, world);
                    EXPECT_FALSE(drawer.stats().rebuilt);
                    // Makes sure the moving pieces really went the separate way, so the order
                    // check below covers them.
                    EXPECT_GT(drawer.stats().loose, 0);
                    test::DrawOrderFaults faults = test::findDrawOrderFaults(cam, drawer.drawnTriangles());
                    compared += faults.pairsCompared;
                    EXPECT_EQ(faults.wrong, 0) << faults.first;
                }
        EXPECT_GT(compared, 0);
    }
}

} // namespace
} // namespace wn
