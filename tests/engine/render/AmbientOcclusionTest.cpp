// Points hidden by their neighbours are darker: in a corner more than along one
// wall, under a table more than in the open, and a wall taken away (cut away
// for the camera) no longer darkens the floor beside it.
#include "engine/render/AmbientOcclusion.h"

#include <gtest/gtest.h>

namespace wn {
namespace {

// A room corner of unit boxes: a floor whose top is y = 0, walls along x = 0
// and z = 0 standing on it, a table at (2, 2) and a rug at (2, -2).
enum Owner { kFloor, kWallX, kWallZ, kTableTop, kLeg, kRug, kSelf };

AmbientOcclusion corner(bool wallsRemovable = false) {
    AmbientOcclusion ao;
    const Vec3 lo{-0.5f, -0.5f, -0.5f}, hi{0.5f, 0.5f, 0.5f};
    ao.addBlocker(Mat4::trs({4, -0.1f, 4}, {}, {10, 0.2f, 10}), lo, hi, kFloor, false);
    ao.addBlocker(Mat4::trs({-0.08f, 1.5f, 4}, {}, {0.16f, 3, 10}), lo, hi, kWallX, wallsRemovable);
    ao.addBlocker(Mat4::trs({4, 1.5f, -0.08f}, {}, {10, 3, 0.16f}), lo, hi, kWallZ, wallsRemovable);
    ao.addBlocker(Mat4::trs({5, 0.72f, 5}, {}, {1.2f, 0.06f, 0.8f}), lo, hi, kTableTop, false);
    ao.addBlocker(Mat4::trs({5.5f, 0.35f, 5.3f}, {}, {0.06f, 0.7f, 0.06f}), lo, hi, kLeg, false);
    ao.addBlocker(Mat4::trs({5, 0.005f, 1.5f}, {}, {2, 0.01f, 1.5f}), lo, hi, kRug, false);
    return ao;
}

float openness(const AmbientOcclusion& ao, Vec3 p, int mask = 0) {
    return ao.at(p, {0, 1, 0}, kFloor).open[mask];
}

TEST(AmbientOcclusion, TheFloorDarkensIntoCornersAndUnderTables) {
    const AmbientOcclusion ao = corner();
    const float open = openness(ao, {5, 0, 2.5f});
    const float byWall = openness(ao, {0.1f, 0, 2.5f});
    const float inCorner = openness(ao, {0.1f, 0, 0.1f});
    const float underTable = openness(ao, {5, 0, 5});
    EXPECT_FLOAT_EQ(open, 1.0f); // nothing near, and the rug is flat on the floor
    EXPECT_LT(byWall, open - 0.1f);
    EXPECT_LT(inCorner, byWall - 0.05f);
    EXPECT_LT(underTable, open - 0.1f);
    EXPECT_GE(inCorner, 1 - AmbientOcclusion::kStrength);
    // Darkness fades with the distance from the wall.
    float last = 0;
    for (float x : {0.05f, 0.3f, 0.6f, 0.9f}) {
        const float o = openness(ao, {x, 0, 2.5f});
        EXPECT_GT(o, last) << x;
        last = o;
    }
    EXPECT_LT(last, 1.0f);
    EXPECT_FLOAT_EQ(openness(ao, {AmbientOcclusion::kReach + 0.05f, 0, 2.5f}), 1.0f);
}

TEST(AmbientOcclusion, APointIsNotHiddenByItsOwnPieceNorByWhatIsBehindIt) {
    const AmbientOcclusion ao = corner();
    // The table top's upper side faces open air; its own box does not count.
    EXPECT_FLOAT_EQ(ao.at({5, 0.75f, 5}, {0, 1, 0}, kTableTop).open[0], 1.0f);
    // A wall's inner face low down sees the floor; high up it sees nothing.
    EXPECT_LT(ao.at({0, 0.05f, 2.5f}, {1, 0, 0}, kWallX).open[0], 0.9f);
    EXPECT_FLOAT_EQ(ao.at({0, 2.5f, 2.5f}, {1, 0, 0}, kWallX).open[0], 1.0f);
    // Facing away from the wall it stands by, a point is open.
    EXPECT_FLOAT_EQ(ao.at({0.3f, 1.5f, 2.5f}, {1, 0, 0}, kSelf).open[0], 1.0f);
}

TEST(AmbientOcclusion, AWallTakenAwayNoLongerDarkensTheFloorBesideIt) {
    const AmbientOcclusion ao = corner(true);
    const AmbientOcclusion::Openness byWall = ao.at({0.1f, 0, 2.5f}, {0, 1, 0}, kFloor);
    ASSERT_EQ(byWall.removable[0], kWallX);
    EXPECT_LT(byWall.open[0], 0.9f);
    EXPECT_FLOAT_EQ(byWall.open[1], 1.0f); // that wall gone
    // In the corner both walls count, each on its own.
    const AmbientOcclusion::Openness c = ao.at({0.1f, 0, 0.1f}, {0, 1, 0}, kFloor);
    EXPECT_NE(c.removable[1], -1);
    EXPECT_LT(c.open[0], c.open[1]);
    EXPECT_LT(c.open[0], c.open[2]);
    EXPECT_LT(c.open[1], c.open[3]);
    EXPECT_LT(c.open[2], c.open[3]);
    EXPECT_FLOAT_EQ(c.open[3], 1.0f);
    // The same walls fixed in place give the same darkness as when present.
    EXPECT_FLOAT_EQ(corner().at({0.1f, 0, 0.1f}, {0, 1, 0}, kFloor).open[0], c.open[0]);
}

} // namespace
} // namespace wn
