/*
 * Builds a smooth curve chain through a list of points and turns it into points to draw.
 * Interpolate, SamplePoints or SetControlPoints fills controlPoints and curveCount, which the
 * GetDrawingPoints methods then read, so filling comes before sampling. GetDrawingPoints0 and
 * GetDrawingPoints1 step evenly in t, while GetDrawingPoints2 divides a curve further where it
 * bends.
 */
#include "game/play/BezierPath.h"

#include <cmath>

using wn::Vec3;

void BezierPath::SetControlPoints(const std::vector<Vec3>& newControlPoints) {
    controlPoints = newControlPoints;
    // Seven points make (7 - 1) / 3 = 2 curves; leftover points are not counted. Zero is tested
    // apart because size() - 1 is unsigned and would wrap.
    curveCount = int(controlPoints.size() > 0 ? (controlPoints.size() - 1) / 3 : 0);
}

void BezierPath::Interpolate(const std::vector<Vec3>& p, float scale) {
    controlPoints.clear();
    size_t n = p.size();
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) {
            controlPoints.push_back(p[0]);
            controlPoints.push_back(p[0] + (p[1] - p[0]) * scale);
        } else if (i == n - 1) {
            controlPoints.push_back(p[n - 1] - (p[n - 1] - p[n - 2]) * scale);
            controlPoints.push_back(p[n - 1]);
        } else {
            // An inner point's handles lie parallel to the line joining its two neighbours, each
            // as long as scale times the distance to the neighbour on its side. Three input points
            // give 2 + 3 + 2 = 7 control points, hence 2 curves.
            Vec3 d = (p[i + 1] - p[i - 1]).normalized();
            controlPoints.push_back(p[i] - d * (scale * (p[i] - p[i - 1]).length()));
            controlPoints.push_back(p[i]);
            controlPoints.push_back(p[i] + d * (scale * (p[i + 1] - p[i]).length()));
        }
    }
    curveCount = int((controlPoints.size() - 1) / 3);
}

void BezierPath::SamplePoints(const std::vector<Vec3>& source, float minSqrDistance, float maxSqrDistance,
                              float scale) {
    if (source.size() < 2) return;
    std::vector<Vec3> stack{source[0]};
    Vec3 pending = source[1];
    for (size_t i = 2; i < source.size(); ++i) {
        const Vec3& s = source[i];
        if ((pending - s).lengthSq() > minSqrDistance && (stack.back() - s).lengthSq() < maxSqrDistance)
            stack.push_back(pending);
        pending = s;
    }
    Vec3 p1 = stack.back();
    if (stack.size() >= 2) stack.pop_back();
    Vec3 p0 = stack.empty() ? p1 : stack.back();
    Vec3 dir = (p0 - pending).normalized();
    // Half the difference between the last two gaps, which evens them out: with p0 at 0, p1 at 6
    // and the end at 8, p1 moves (6 - 2) / 2 = 2 towards p0, to 4.
    float along = ((p1 - p0).length() - (pending - p1).length()) / 2;
    p1 = p1 + dir * along;
    stack.push_back(p1);
    stack.push_back(pending);
    // The points go to Interpolate last first, so the path runs from the end of source to its
    // start.
    std::vector<Vec3> kept(stack.rbegin(), stack.rend());
    Interpolate(kept, scale);
}

Vec3 BezierPath::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vec3 BezierPath::CalculateBezierPoint(int k, float t) const {
    size_t i = size_t(k) * 3;
    return CalculateBezierPoint(t, controlPoints[i], controlPoints[i + 1], controlPoints[i + 2],
                                controlPoints[i + 3]);
}

std::vector<Vec3> BezierPath::GetDrawingPoints0() const {
    std::vector<Vec3> out;
    for (int k = 0; k < curveCount; ++k) {
        if (k == 0) out.push_back(CalculateBezierPoint(k, 0));
        for (int j = 1; j <= SEGMENTS_PER_CURVE; ++j)
            out.push_back(CalculateBezierPoint(k, float(j) / float(SEGMENTS_PER_CURVE)));
    }
    return out;
}

std::vector<Vec3> BezierPath::GetDrawingPoints1() const {
    std::vector<Vec3> out;
    for (size_t i = 0; i + 3 < controlPoints.size(); i += 3) {
        const Vec3* p = &controlPoints[i];
        if (i == 0) out.push_back(CalculateBezierPoint(0, p[0], p[1], p[2], p[3]));
        for (int j = 1; j <= SEGMENTS_PER_CURVE; ++j)
            out.push_back(CalculateBezierPoint(float(j) / float(SEGMENTS_PER_CURVE), p[0], p[1], p[2], p[3]));
    }
    return out;
}

std::vector<Vec3> BezierPath::GetDrawingPoints2() const {
    std::vector<Vec3> out;
    for (int k = 0; k < curveCount; ++k) {
        std::vector<Vec3> pts = FindDrawingPoints(k);
        // Later curves drop their first point, which the curve before has already added.
        out.insert(out.end(), pts.begin() + (k == 0 ? 0 : 1), pts.end());
    }
    return out;
}

std::vector<Vec3> BezierPath::FindDrawingPoints(int k) const {
    std::vector<Vec3> list{CalculateBezierPoint(k, 0), CalculateBezierPoint(k, 1)};
    FindDrawingPoints(k, 0, 1, list, 1);
    return list;
}

int BezierPath::FindDrawingPoints(int k, float t0, float t1, std::vector<Vec3>& list, int at) const {
    Vec3 left = CalculateBezierPoint(k, t0);
    Vec3 right = CalculateBezierPoint(k, t1);
    if ((left - right).lengthSq() < MINIMUM_SQR_DISTANCE) return 0;
    float tm = (t0 + t1) / 2;
    Vec3 mid = CalculateBezierPoint(k, tm);
    Vec3 a = (left - mid).normalized();
    Vec3 b = (right - mid).normalized();
    // a and b point from the middle to the two ends, so a straight piece gives -1. The division at
    // t = 0.5 is made regardless of the bend, as an S-shaped curve can have its middle on the
    // chord.
    if (Vec3::dot(a, b) > DIVISION_THRESHOLD || std::fabs(tm - 0.5f) < 0.0001f) {
        int added = FindDrawingPoints(k, t0, tm, list, at);
        list.insert(list.begin() + at + added, mid);
        // The left half and mid have moved the insertion place: with at = 1 and 2 points added,
        // mid goes to index 3 and the right half starts at 4.
        int more = FindDrawingPoints(k, tm, t1, list, at + added + 1);
        return added + 1 + more;
    }
    return 0;
}
