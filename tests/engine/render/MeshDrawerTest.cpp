#include "engine/render/MeshDrawer.h"
#include "PixelTestSupport.h"
#include "engine/render/Mesh.h"

#include <cmath>

namespace wn {
namespace {

Camera3D lookingAt(Vec3 from, Vec3 target, int w = 64, int h = 64) {
    Camera3D c;
    c.position = from;
    c.rotation = Quat::lookRotation(target - from);
    c.fieldOfView = 60;
    c.nearClip = 0.1f;
    c.setViewport(w, h);
    return c;
}

class MeshDrawerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        r = test::makeRenderer(64, 64);
        r->beginFrame(test::kBackground);
    }
    std::unique_ptr<Renderer> r;
    MeshDrawer drawer;
};

TEST_F(MeshDrawerTest, ABoxSeenFromOutsideShowsAtMostThreeFaces) {
    Mesh box = Mesh::box({1, 1, 1});
    // Each face is two of the box's 12 triangles, so three visible faces mean 6 drawn and 6 facing
    // away. The 0.001 in the eye looking down keeps the view from being exactly parallel to the y
    // axis, where lookRotation has no clear up direction.
    struct Case {
        Vec3 eye;
        int faces;
    } cases[] = {{{0, 0, -4}, 1}, {{3, 0, -3}, 2}, {{3, 3, -3}, 3}, {{0, 5, 0.001f}, 1}, {{-2, -3, 2}, 3}};
    for (const Case& c : cases) {
        MeshInstance inst{&box, Mat4::identity()};
        drawer.draw(*r, lookingAt(c.eye, {0, 0, 0}), std::span(&inst, 1));
        EXPECT_EQ(drawer.stats().drawn, 2 * c.faces) << c.eye.x << "," << c.eye.y << "," << c.eye.z;
        EXPECT_EQ(drawer.stats().backFacing, 12 - 2 * c.faces);
    }
}

TEST_F(MeshDrawerTest, MirroredInstancesStillShowTheirOutside) {
    Mesh box = Mesh::box({1, 1, 1});
    // Scaling x by -1 reverses the winding of every triangle, so winding alone no longer tells
    // outside from inside. From a corner, three faces or 6 triangles are visible.
    MeshInstance inst{&box, Mat4::scale({-1, 1, 1})};
    drawer.draw(*r, lookingAt({3, 3, -3}, {0, 0, 0}), std::span(&inst, 1));
    EXPECT_EQ(drawer.stats().drawn, 6);
}

TEST_F(MeshDrawerTest, ThingsOutOfViewAreNotDrawn) {
    Mesh box = Mesh::box({1, 1, 1});
    Camera3D cam = lookingAt({0, 0, -5}, {0, 0, 0});
    MeshInstance cases[] = {{&box, Mat4::translate({0, 0, -10})},   // behind the camera
                            {&box, Mat4::translate({40, 0, 0})},    // far to the right
                            {&box, Mat4::translate({0, 0, 5000})}}; // past the far plane
    for (const MeshInstance& inst : cases) {
        drawer.draw(*r, cam, std::span(&inst, 1));
        EXPECT_EQ(drawer.stats().drawn, 0);
        EXPECT_GT(drawer.stats().outside, 0);
    }
    EXPECT_TRUE(test::near(r->readPixel(32, 32), test::kBackground));
}

TEST_F(MeshDrawerTest, FacesCrossingTheNearPlaneAreClippedNotDropped) {
    // A floor running under and behind the camera: its near part must still reach the bottom edge.
    Mesh floor = Mesh::plane({20, 20}, test::kGreen);
    // The floor spans z -10 to 10 one unit below the eye, so its triangles reach from behind the
    // camera to in front of it.
    MeshInstance inst{&floor, Mat4::translate({0, -1, 0})};
    DirectionalLight flat;
    flat.ambient = Color::white();
    flat.intensity = 0;
    drawer.draw(*r, lookingAt({0, 0, 0}, {0, -0.3f, 1}), std::span(&inst, 1), flat);
    EXPECT_GT(drawer.stats().clipped, 0);
    EXPECT_GT(drawer.stats().drawn, 0);
    // readPixel counts rows from the top, unlike viewport y, so row 62 is near the bottom edge and
    // row 2 near the top.
    EXPECT_TRUE(test::near(r->readPixel(32, 62), test::kGreen));
    EXPECT_TRUE(test::near(r->readPixel(32, 2), test::kBackground)); // above the horizon
}

TEST_F(MeshDrawerTest, NearerObjectsCoverFartherOnesWhateverTheListOrder) {
    Mesh nearBox = Mesh::box({1, 1, 1}, test::kRed), farBox = Mesh::box({3, 3, 1}, test::kBlue);
    DirectionalLight flat;
    flat.ambient = Color::white();
    flat.intensity = 0;
    Camera3D cam = lookingAt({0, 0, -5}, {0, 0, 0});
    MeshInstance a{&nearBox, Mat4::identity()}, b{&farBox, Mat4::translate({0, 0, 3})};
    for (auto list : {std::vector<MeshInstance>{a, b}, std::vector<MeshInstance>{b, a}}) {
        r->beginFrame(test::kBackground);
        drawer.draw(*r, cam, list, flat);
        EXPECT_TRUE(test::near(r->readPixel(32, 32), test::kRed));
        // The near box's front is 4.5 away and covers about 6 pixels either side of the centre;
        // the far box's is 7.5 away and covers about 11. Row 23 is 9 above the centre, so only the
        // far box can show there.
        EXPECT_TRUE(test::near(r->readPixel(32, 23), test::kBlue));
        EXPECT_EQ(r->stats().drawCalls, 1); // one batch for the whole scene
    }
}

TEST_F(MeshDrawerTest, OrderGroupsDrawFloorsUnderEverything) {
    // The floor's middle is nearer than the box's, yet the box stands on it.
    Mesh floor = Mesh::plane({12, 12}, test::kGreen), box = Mesh::box({1, 1, 1}, test::kRed);
    DirectionalLight flat;
    flat.ambient = Color::white();
    flat.intensity = 0;
    MeshInstance f{&floor, Mat4::identity()};
    // Lower orders are drawn first, whatever the depth. The floor's middle is 5 from the eye and
    // the box's about 6, so sorting by distance alone would paint the floor over the box.
    f.order = -1;
    MeshInstance b{&box, Mat4::translate({0, 0.5f, 1.5f})};
    std::vector<MeshInstance> list{b, f};
    drawer.draw(*r, lookingAt({0, 3, -4}, {0, 0, 1.5f}), list, flat);
    EXPECT_TRUE(test::near(r->readPixel(32, 32), test::kRed));
}

TEST_F(MeshDrawerTest, CutawayWallsFacingTheCameraAreLeftOut) {
    // A 4 x 4 room; the camera stands outside the -z wall, above, looking in.
    Mesh wall = Mesh::box({4, 2, 0.2f}, Color::white());
    Mesh floor = Mesh::plane({4, 4}, test::kGreen);
    DirectionalLight flat;
    flat.ambient = Color::white();
    flat.intensity = 0;
    std::vector<MeshInstance> room;
    room.push_back({&floor, Mat4::identity()});
    room.back().order = -1;
    struct Side {
        Vec3 position;
        float turn;
        Color color;
    } sides[] = {{{0, 1, -2}, 0, test::kRed},
                 {{0, 1, 2}, 180, test::kBlue},
                 {{-2, 1, 0}, 90, test::kBlue},
                 {{2, 1, 0}, -90, test::kBlue}};
    for (const Side& s : sides) {
        // Each wall's outward side is its local -z, turned to face away from the room.
        MeshInstance w{&wall, Mat4::trs(s.position, Quat::axisAngle({0, 1, 0}, s.turn), Vec3::one()),
                       s.color};
        w.cutaway = true;
        room.push_back(w);
    }
    Camera3D cam = lookingAt({0, 3, -7}, {0, 0.5f, 0});
    drawer.draw(*r, cam, room, flat);
    // Only the -z wall has its outward side towards the camera. The back wall faces away, and the
    // eye at x 0 is on the inner side of both side walls.
    EXPECT_EQ(drawer.stats().cutAway, 1);
    // Through the missing front wall: the floor, not the red wall.
    EXPECT_TRUE(test::near(r->readPixel(32, 40), test::kGreen));

    for (MeshInstance& w : room)
        w.cutaway = false;
    // Without a new frame the first picture would still be there under the second.
    r->beginFrame(test::kBackground);
    drawer.draw(*r, cam, room, flat);
    EXPECT_EQ(drawer.stats().cutAway, 0);
    EXPECT_TRUE(test::near(r->readPixel(32, 40), test::kRed));
}

// The light that corners and neighbours hide is worked out when the world's
// tree is built, and then only read: moving the camera, changing the light or a
// colour bakes nothing; a piece coming in bakes the world again.
TEST_F(MeshDrawerTest, AmbientOcclusionIsBakedWithTheWorldNotEachFrame) {
    const std::vector<float> cuts[3] = {Mesh::gradedCuts(6), {0, 1}, Mesh::gradedCuts(6)};
    Mesh floor = Mesh::tiledBox({6, 0.2f, 6}, cuts, Mesh::kPlusY, test::kGreen);
    Mesh box = Mesh::box({1, 1, 1}, test::kRed);
    std::vector<MeshInstance> world{{&floor, Mat4::translate({0, -0.1f, 0})},
                                    {&box, Mat4::translate({0, 0.5f, 0})}};
    DirectionalLight flat;
    flat.ambient = Color::white();
    flat.intensity = 0;
    drawer.recordTriangles(true);
    drawer.draw(*r, lookingAt({0, 6, -5}, {0, 0, 0}), world, flat);
    EXPECT_TRUE(drawer.stats().rebuilt);
    EXPECT_GT(drawer.stats().baked, 0);
    // Beside the box the floor is darker than out towards its edge.
    float nearBox = 2, farOut = 0;
    const Camera3D cam = lookingAt({0, 6, -5}, {0, 0, 0});
    for (const MeshDrawer::DrawnTriangle& t : drawer.drawnTriangles()) {
        if (t.instance != 0) continue;
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = cam.fromCameraSpace(t.corners[k]);
            const float d = std::max(std::fabs(p.x), std::fabs(p.z));
            if (d > 1.0f && d < 1.2f) nearBox = std::min(nearBox, t.colors[k].g);
            if (d > 2.6f) farOut = std::max(farOut, t.colors[k].g);
        }
    }
    EXPECT_LT(nearBox, farOut - 0.03f);

    DirectionalLight warm;
    warm.color = test::kRed;
    drawer.draw(*r, lookingAt({4, 3, 4}, {0, 0, 0}), world, warm);
    EXPECT_FALSE(drawer.stats().rebuilt);
    EXPECT_EQ(drawer.stats().baked, 0);
    world[1].color = test::kBlue;
    drawer.draw(*r, lookingAt({-4, 3, 4}, {0, 0, 0}), world, warm);
    EXPECT_EQ(drawer.stats().baked, 0);
    // Lit again in its new colour all the same: red times blue is black.
    int boxCorners = 0;
    for (const MeshDrawer::DrawnTriangle& t : drawer.drawnTriangles())
        for (int k = 0; t.instance == 1 && k < 3; ++k, ++boxCorners)
            EXPECT_LT(t.colors[k].r + t.colors[k].g + t.colors[k].b, 0.6f);
    EXPECT_GT(boxCorners, 0);

    Mesh stool = Mesh::cylinder(0.3f, 0.5f, 12);
    world.push_back({&stool, Mat4::translate({1.5f, 0.25f, 1.5f})});
    drawer.draw(*r, lookingAt({-4, 3, 4}, {0, 0, 0}), world, warm);
    EXPECT_TRUE(drawer.stats().rebuilt);
    EXPECT_GT(drawer.stats().baked, 0);
}

// A round piece is lit smoothly: neighbouring side faces of a cylinder meet in
// one colour, while a box's faces meet in two.
TEST_F(MeshDrawerTest, RoundPiecesShadeSmoothlyAndBoxesKeepTheirEdges) {
    Mesh round = Mesh::cylinder(0.5f, 1, 16), box = Mesh::box({1, 1, 1});
    DirectionalLight light;
    light.direction = {-1, -0.3f, 0.2f};
    struct Case {
        const Mesh* mesh;
        bool seamless;
    } cases[] = {{&round, true}, {&box, false}};
    const Camera3D cam = lookingAt({0.5f, 1, -4}, {0, 0, 0});
    for (const Case& c : cases) {
        MeshInstance inst{c.mesh, Mat4::identity()};
        drawer.recordTriangles(true);
        drawer.draw(*r, cam, std::span(&inst, 1), light);
        // Every corner drawn, with its face's normal and its colour.
        struct Corner {
            Vec3 p, face;
            Color colour;
        };
        std::vector<Corner> corners;
        for (const MeshDrawer::DrawnTriangle& t : drawer.drawnTriangles()) {
            Vec3 w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = cam.fromCameraSpace(t.corners[k]);
            const Vec3 face = Vec3::cross(w[1] - w[0], w[2] - w[0]).normalized();
            for (int k = 0; k < 3; ++k)
                corners.push_back({w[k], face, t.colors[k]});
        }
        // Where two faces at an angle below a right one meet (side faces of the
        // cylinder; none on a box), and where a box's faces meet square.
        int seams = 0, shared = 0;
        for (size_t i = 0; i < corners.size(); ++i)
            for (size_t j = i + 1; j < corners.size(); ++j) {
                const Corner &a = corners[i], &b = corners[j];
                if ((a.p - b.p).length() > 1e-4f) continue;
                const float turn = Vec3::dot(a.face, b.face);
                const bool meet = c.seamless ? turn < 0.9999f && turn > 0.5f : turn < 0.01f;
                if (!meet) continue;
                shared++;
                const Color &x = a.colour, &y = b.colour;
                if (std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b) > 1e-3f) seams++;
            }
        EXPECT_GT(shared, 0);
        if (c.seamless)
            EXPECT_EQ(seams, 0);
        else
            EXPECT_GT(seams, 0);
    }
}

TEST(MeshDrawerShadeTest, LambertPlusAmbient) {
    DirectionalLight light;
    light.direction = {0, -1, 0};
    light.intensity = 0.5f;
    light.ambient = {0.4f, 0.4f, 0.4f, 1};
    // A normal straight against the light gets 0.4 + 0.5 = 0.9, and one at 45 degrees gets 0.4 +
    // 0.5 * 0.7071 = 0.754. Faces turned away or edge on stay at the ambient 0.4 and are never
    // darkened below it. Alpha passes through unlit.
    struct Case {
        Vec3 normal;
        float expected;
    } cases[] = {{{0, 1, 0}, 0.9f},
                 {{0, -1, 0}, 0.4f},
                 {{1, 0, 0}, 0.4f},
                 {Vec3{0, 1, 1}.normalized(), 0.4f + 0.5f * 0.7071f}};
    for (const Case& c : cases) {
        Color out = MeshDrawer::shade(Color{1, 1, 1, 0.5f}, c.normal, light);
        EXPECT_NEAR(out.r, c.expected, 1e-3);
        EXPECT_FLOAT_EQ(out.a, 0.5f);
    }
}

} // namespace
} // namespace wn
