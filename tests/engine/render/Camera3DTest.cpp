/*
 * Checks that Camera3D's conversions between world, viewport and screen space agree with each
 * other, with its rays and with its matrices, then checks ray against box intersection. The camera
 * tests use either roomCamera(), a portrait view from above one corner, or a default camera whose
 * numbers can be worked out by hand. The box tests run one body over a table of named cases.
 */
#include "engine/render/Camera3D.h"

#include <gtest/gtest.h>

namespace wn {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The eye is off every axis and the viewport is not square, so a swapped axis or a wrong aspect
// ratio changes the results.
Camera3D roomCamera() {
    Camera3D c;
    c.position = {6, 7, -8};
    c.rotation = Quat::lookRotation(Vec3{0, 0.5f, 0} - c.position);
    c.fieldOfView = 50;
    c.setViewport(1080, 1920);
    return c;
}

TEST(Camera3DTest, ViewportRoundTripsForPointsInView) {
    Camera3D c = roomCamera();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, 2, -1}, Vec3{-2, 0.1f, 3}, Vec3{0.3f, 4, 0.2f}}) {
        Vec3 v = c.worldToViewport(p);
        // v.z is the depth in front of the camera; viewportToWorld needs it to pick one point
        // along the line of sight.
        EXPECT_GT(v.z, 0);
        expectNear(c.viewportToWorld(v), p);
        Vec3 s = c.worldToScreen(p);
        EXPECT_NEAR(s.x, v.x * 1080, 1e-2);
        EXPECT_NEAR(s.y, v.y * 1920, 1e-2);
        expectNear(c.screenToWorld(s), p);
    }
}

TEST(Camera3DTest, ViewportAxesFollowTheCamera) {
    Camera3D c;
    c.setViewport(800, 600);
    // Default camera at the origin looking along +z.
    expectNear(c.worldToViewport({0, 0, 5}), {0.5f, 0.5f, 5});
    Vec3 right = c.worldToViewport({1, 0, 5});
    Vec3 up = c.worldToViewport({0, 1, 5});
    EXPECT_GT(right.x, 0.5f);
    EXPECT_GT(up.y, 0.5f); // viewport y grows upwards
    // The top edge of the view is fieldOfView / 2 above the axis.
    float top = std::tan(30 * kDegToRad) * 5;
    EXPECT_NEAR(c.worldToViewport({0, top, 5}).y, 1, 1e-4);
    float side = top * 800.0f / 600.0f;
    EXPECT_NEAR(c.worldToViewport({side, 0, 5}).x, 1, 1e-4);
    // Depth is along the view axis, not the distance from the eye.
    EXPECT_NEAR(c.worldToViewport({3, 2, 5}).z, 5, 1e-5);
}

TEST(Camera3DTest, CentreRayPointsAlongForwardFromTheNearPlane) {
    Camera3D c = roomCamera();
    Ray r = c.viewportPointToRay({0.5f, 0.5f});
    expectNear(r.direction, c.forward());
    expectNear(r.origin, c.position + c.forward() * c.nearClip);
    Ray s = c.screenPointToRay({540, 960});
    expectNear(s.direction, c.forward());
}

TEST(Camera3DTest, RaysPassThroughTheirScreenPoint) {
    Camera3D c = roomCamera();
    for (Vec2 px : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{200, 1500}}) {
        Ray r = c.screenPointToRay(px);
        Vec3 s = c.worldToScreen(r.at(7.5f));
        EXPECT_NEAR(s.x, px.x, 0.05f);
        EXPECT_NEAR(s.y, px.y, 0.05f);
    }
}

TEST(Camera3DTest, MatricesAgreeWithTheDirectConversion) {
    Camera3D c = roomCamera();
    Mat4 vp = c.projectionMatrix() * c.viewMatrix();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}}) {
        // transformPoint has to divide by w here, because ndc is read as -1 to 1: -1 maps to
        // viewport 0 and 1 to viewport 1.
        Vec3 ndc = vp.transformPoint(p);
        Vec3 v = c.worldToViewport(p);
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
}

struct BoxCase {
    const char* name;
    Mat4 model;
    Vec3 centre, size;
    Ray ray;
    bool hit;
    float distance;
};

class RayBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RayBoxTest, HitsAndMisses) {
    const BoxCase& c = GetParam();
    auto d = c.ray.intersectBox(c.model, c.centre, c.size);
    // ASSERT leaves the test on a mismatch, so *d below never reads an empty optional.
    ASSERT_EQ(d.has_value(), c.hit);
    if (c.hit) {
        EXPECT_NEAR(*d, c.distance, 1e-3);
    }
}

// Half the diagonal of a 2 x 2 square: how far a corner reaches once the box is turned 45 degrees.
const float kDiag = std::sqrt(2.0f);

// Distances run from the ray's start to the first surface: from z -5 to a face at -1 is 4. A ray
// that starts inside the box counts as a miss. RotatedAway meets the turned box where |x| + |z| =
// 1.414, so at x 1.3 it enters at z -0.114, 4.886 away.
INSTANTIATE_TEST_SUITE_P(
    Boxes, RayBoxTest,
    ::testing::Values(
        BoxCase{"StraightOn", Mat4::identity(), {}, {2, 2, 2}, {{0, 0, -5}, {0, 0, 1}}, true, 4},
        BoxCase{"Beside", Mat4::identity(), {}, {2, 2, 2}, {{1.5f, 0, -5}, {0, 0, 1}}, false, 0},
        BoxCase{"Behind", Mat4::identity(), {}, {2, 2, 2}, {{0, 0, 5}, {0, 0, 1}}, false, 0},
        BoxCase{"StartsInside", Mat4::identity(), {}, {2, 2, 2}, {{0, 0, 0}, {0, 0, 1}}, false, 0},
        BoxCase{"OffsetCentre", Mat4::identity(), {0, 3, 0}, {2, 2, 2}, {{0, 3, -5}, {0, 0, 1}}, true, 4},
        BoxCase{
            "MovedByModel", Mat4::translate({10, 0, 0}), {}, {2, 2, 2}, {{10, 0, -5}, {0, 0, 1}}, true, 4},
        // Turned 45 degrees about y, the box's corner points at the ray.
        BoxCase{"RotatedCorner",
                Mat4::rotate(Quat::axisAngle({0, 1, 0}, 45)),
                {},
                {2, 2, 2},
                {{0, 0, -5}, {0, 0, 1}},
                true,
                5 - kDiag},
        // Unrotated this would hit (x 0.9 < 1); rotated, the near corner has turned away.
        BoxCase{"RotatedAway",
                Mat4::rotate(Quat::axisAngle({0, 1, 0}, 45)),
                {},
                {2, 0.2f, 2},
                {{1.3f, 0, -5}, {0, 0, 1}},
                true,
                5 - (kDiag - 1.3f)},
        BoxCase{"RotatedMiss",
                Mat4::rotate(Quat::axisAngle({0, 1, 0}, 45)),
                {},
                {2, 2, 2},
                {{1.5f, 0, -5}, {0, 0, 1}},
                false,
                0},
        BoxCase{
            "ScaledByModel", Mat4::scale({4, 1, 1}), {}, {1, 1, 1}, {{1.9f, 0, -5}, {0, 0, 1}}, true, 4.5f},
        BoxCase{"ParallelOutside", Mat4::identity(), {}, {2, 2, 2}, {{0, 3, -5}, {0, 0, 1}}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wn
