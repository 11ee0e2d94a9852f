#pragma once
// A chain of cubic Bezier curves through a list of points, with fixed-step and
// adaptive sampling. Curve k uses control points 3k .. 3k+3; neighbouring
// curves share their end point, and Interpolate sets the handles so the
// tangent runs on smoothly through every point.
#include "engine/math/Math.h"

#include <vector>

class BezierPath {
  public:
    static constexpr int SEGMENTS_PER_CURVE = 10;
    // Below this squared distance the adaptive sampling stops dividing.
    static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;
    // Dividing stops once a midpoint sits within about 8 degrees of the chord.
    static constexpr float DIVISION_THRESHOLD = -0.99f;

    std::vector<wn::Vec3> controlPoints;
    int curveCount = 0;

    void SetControlPoints(const std::vector<wn::Vec3>& newControlPoints);
    const std::vector<wn::Vec3>& GetControlPoints() const { return controlPoints; }
    void Interpolate(const std::vector<wn::Vec3>& segmentPoints, float scale);
    void SamplePoints(const std::vector<wn::Vec3>& sourcePoints, float minSqrDistance, float maxSqrDistance,
                      float scale);

    wn::Vec3 CalculateBezierPoint(int curveIndex, float t) const;
    static wn::Vec3 CalculateBezierPoint(float t, wn::Vec3 p0, wn::Vec3 p1, wn::Vec3 p2, wn::Vec3 p3);

    std::vector<wn::Vec3> GetDrawingPoints0() const;
    std::vector<wn::Vec3> GetDrawingPoints1() const;
    std::vector<wn::Vec3> GetDrawingPoints2() const;

    std::vector<wn::Vec3> FindDrawingPoints(int curveIndex) const;
    int FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<wn::Vec3>& pointList,
                          int insertionIndex) const;
};
