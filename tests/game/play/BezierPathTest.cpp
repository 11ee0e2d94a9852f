// The trail's Bezier chain and its adaptive sampling.
#include "game/play/BezierPath.h"

#include <gtest/gtest.h>

using wn::Vec3;

TEST(BezierPath, InterpolatePassesThroughEveryPoint) {
    BezierPath path;
    path.Interpolate({{0, 0}, {1, 0}, {2, 0}}, 0.25f);
    // Three points make two curves, and each curve adds three control points after the shared
    // start: 1 + 2 * 3 = 7. The check is an ASSERT because indices 1 and 2 are read below.
    ASSERT_EQ(path.controlPoints.size(), 7u);
    EXPECT_EQ(path.curveCount, 2);
    EXPECT_NEAR(path.CalculateBezierPoint(0, 1).x, 1, 1e-5f);
    EXPECT_NEAR(path.CalculateBezierPoint(1, 1).x, 2, 1e-5f);
    // On this straight, evenly spaced line a scale of 0.25 puts the handles a quarter in from each
    // end: 0 + 0.25 and 1 - 0.25.
    EXPECT_NEAR(path.controlPoints[1].x, 0.25f, 1e-5f);
    EXPECT_NEAR(path.controlPoints[2].x, 0.75f, 1e-5f);

    // Fewer than two points: no control points, the count stays.
    path.Interpolate({{5, 5}}, 0.25f);
    EXPECT_TRUE(path.controlPoints.empty());
    EXPECT_EQ(path.curveCount, 2);
}

TEST(BezierPath, AdaptiveSamplingDividesBendsAndStopsOnStraights) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        int expected; // -1: more than a straight line needs
    };
    const Case cases[] = {
        {"straight: the first division always happens, then none", {{0, 0}, {3, 0}}, 3},
        {"ends closer than 0.1: no inner point", {{0, 0}, {0.05f, 0}}, 2},
        {"a bend gets more points", {{0, 0}, {2, 0}, {2, 2}}, -1},
    };
    for (const Case& c : cases) {
        BezierPath path;
        path.Interpolate(c.points, 0.25f);
        std::vector<Vec3> drawn = path.GetDrawingPoints2();
        // One straight curve is drawn with 3 points. Two curves share their joint, so without any
        // bend they would give 3 + 2 = 5; more than 5 shows that the bend caused further
        // divisions.
        if (c.expected >= 0)
            EXPECT_EQ(int(drawn.size()), c.expected) << c.what;
        else
            EXPECT_GT(drawn.size(), 5u) << c.what;
        EXPECT_NEAR(drawn.front().x, c.points.front().x, 1e-5f) << c.what;
        EXPECT_NEAR(drawn.back().y, c.points.back().y, 1e-5f) << c.what;
    }
}

TEST(BezierPath, FixedStepSamplingsAgree) {
    BezierPath path;
    path.Interpolate({{0, 0}, {1, 1}, {2, 0}, {3, 2}}, 0.25f);
    std::vector<Vec3> a = path.GetDrawingPoints0(), b = path.GetDrawingPoints1();
    // Four points make three curves, and the common start is counted once.
    ASSERT_EQ(a.size(), size_t(1 + 3 * BezierPath::SEGMENTS_PER_CURVE));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR((a[i] - b[i]).length(), 0, 1e-5f) << i;
}
