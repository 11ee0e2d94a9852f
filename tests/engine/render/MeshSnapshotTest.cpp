#include "engine/render/MeshSnapshot.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wn {
namespace {

struct Coverage {
    int opaque = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

Coverage coverage(const PixelImage& img) {
    Coverage c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y)[3] > 0) {
                c.opaque++;
                c.x0 = std::min(c.x0, x), c.x1 = std::max(c.x1, x);
                c.y0 = std::min(c.y0, y), c.y1 = std::max(c.y1, y);
            }
    return c;
}

// Whatever the piece's shape and where it stands, the picture shows all of it,
// as large as the margins allow and clear of the edges.
TEST(MeshSnapshotTest, FramesThePieceInsideTheMargins) {
    Mesh box = Mesh::box({1, 1, 1}, Color::rgb(0xc0583f));
    struct Case {
        const char* what;
        Vec3 size;
        Vec3 at;
        float yaw, pitch;
        int w, h;
    } cases[] = {
        {"a cube", {1, 1, 1}, {0, 0, 0}, 28, 20, 120, 100},
        {"a tall curtain", {0.2f, 3, 1.2f}, {0, 1.5f, 0}, 28, 20, 120, 100},
        {"a flat rug", {3, 0.02f, 2}, {0, 0, 0}, 28, 20, 120, 100},
        {"a wide sofa far from the origin", {2.6f, 0.8f, 1}, {40, 2, -30}, 0, 10, 120, 100},
        {"a cube from high above", {1, 1, 1}, {0, 0, 0}, 60, 70, 100, 140},
    };
    for (const Case& c : cases) {
        MeshInstance inst{&box, Mat4::trs(c.at, Quat{}, c.size)};
        MeshSnapshot::View view;
        view.yawDeg = c.yaw;
        view.pitchDeg = c.pitch;
        PixelImage img = MeshSnapshot::paint(std::span(&inst, 1), c.w, c.h, view, DirectionalLight{});
        ASSERT_EQ(img.width, c.w) << c.what;
        ASSERT_EQ(img.height, c.h) << c.what;
        Coverage cov = coverage(img);
        ASSERT_GT(cov.opaque, 0) << c.what;
        const float mx = view.margin * float(c.w), my = view.margin * float(c.h);
        EXPECT_GE(cov.x0, int(mx) - 1) << c.what;
        EXPECT_GE(cov.y0, int(my) - 1) << c.what;
        EXPECT_LE(cov.x1, c.w - int(mx)) << c.what;
        EXPECT_LE(cov.y1, c.h - int(my)) << c.what;
        // It fills the picture across or down, whichever limits it.
        float across = float(cov.x1 - cov.x0 + 1) / (float(c.w) - 2 * mx);
        float down = float(cov.y1 - cov.y0 + 1) / (float(c.h) - 2 * my);
        EXPECT_GT(std::max(across, down), 0.75f) << c.what;
    }
}

// The background stays clear and the piece keeps its colour's hue: the
// shading only darkens or lightens it, and the edges are not mixed with the
// clear background's black.
TEST(MeshSnapshotTest, ShowsThePieceInItsColoursOnAClearBackground) {
    const Color paint = Color::rgb(0x2fb5a3);
    Mesh box = Mesh::box({1, 1, 1}, paint);
    MeshInstance inst{&box, Mat4::identity()};
    DirectionalLight white;
    white.color = Color::white();
    white.ambient = {0.5f, 0.5f, 0.5f, 1};
    PixelImage img = MeshSnapshot::paint(std::span(&inst, 1), 80, 80, {}, white);
    ASSERT_EQ(img.width, 80);
    for (auto [x, y] : {std::pair{0, 0}, {79, 0}, {0, 79}, {79, 79}})
        EXPECT_EQ(img.at(x, y)[3], 0) << x << "," << y;
    int opaque = 0, offHue = 0;
    const float want = paint.g / paint.b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[3] == 0) continue;
            ++opaque;
            // Teal has almost no red, and its green to blue ratio survives the light.
            bool sameHue =
                p[0] < 0.35f * p[1] && std::fabs(float(p[1]) / std::max(1, int(p[2])) - want) < 0.12f;
            offHue += !sameHue;
        }
    EXPECT_GT(opaque, 80 * 80 / 5);
    EXPECT_EQ(offHue, 0);
}

TEST(MeshSnapshotTest, NothingToDrawGivesNoPicture) {
    Mesh empty;
    MeshInstance inst{&empty, Mat4::identity()};
    EXPECT_EQ(MeshSnapshot::paint(std::span(&inst, 1), 40, 40, {}, {}).width, 0);
    Mesh box = Mesh::box({1, 1, 1});
    MeshInstance one{&box, Mat4::identity()};
    EXPECT_EQ(MeshSnapshot::paint(std::span(&one, 1), 0, 40, {}, {}).width, 0);
}

} // namespace
} // namespace wn
