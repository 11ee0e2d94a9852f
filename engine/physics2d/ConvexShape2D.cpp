#include "engine/physics2d/ConvexShape2D.h"

#include <algorithm>
#include <cmath>

namespace wn {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise hull of up to 16 points (monotone chain) into `out`, which
// needs room for n + 1 points; returns its size.
int convexHull(Vec2* pts, int n, Vec2* out) {
    std::sort(pts, pts + n, [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    n = int(std::unique(pts, pts + n) - pts);
    if (n <= 2) {
        std::copy(pts, pts + n, out);
        return n;
    }
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross(out[k - 2], out[k - 1], pts[i]) <= 0)
            --k;
        out[k++] = pts[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(out[k - 2], out[k - 1], pts[i]) <= 0)
            --k;
        out[k++] = pts[i];
    }
    return k - 1; // the last point repeats the first
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len = ab.lengthSq();
    float t = len > 0 ? std::clamp(Vec2::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

// Distance from p to a counter-clockwise convex polygon; zero inside.
float polygonDistance(Vec2 p, const Vec2* h, int n) {
    if (n == 1) return (p - h[0]).length();
    if (n == 2) return segmentDistance(p, h[0], h[1]);
    bool inside = true;
    for (int i = 0; i < n && inside; ++i)
        if (cross(h[i], h[(i + 1) % n], p) < 0) inside = false;
    if (inside) return 0;
    float best = segmentDistance(p, h[0], h[1]);
    for (int i = 1; i < n; ++i)
        best = std::min(best, segmentDistance(p, h[i], h[(i + 1) % n]));
    return best;
}

// The outline difference a - b: every point where a would touch b's origin.
struct Difference {
    Vec2 hull[33]; // the hull walk briefly holds one more point than it keeps
    int n = 0;
    float radius = 0;
    Difference(const ConvexShape2D& a, const ConvexShape2D& b) {
        Vec2 pts[16];
        int m = 0;
        for (int i = 0; i < a.pointCount(); ++i)
            for (int j = 0; j < b.pointCount(); ++j)
                pts[m++] = a.point(i) - b.point(j);
        n = convexHull(pts, m, hull);
        radius = a.radius() + b.radius();
    }
    // Gap when a is moved by `offset`: a + offset meets b where -offset lies in the difference.
    float gap(Vec2 offset) const { return polygonDistance(-offset, hull, n) - radius; }
};

} // namespace

ConvexShape2D ConvexShape2D::circle(Vec2 center, float radius) {
    ConvexShape2D s;
    s.points_[0] = center;
    s.count_ = 1;
    s.radius_ = std::fabs(radius);
    return s;
}

ConvexShape2D ConvexShape2D::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    ConvexShape2D s;
    s.points_ = {a, b, c, d};
    s.count_ = 4;
    return s;
}

Vec2 ConvexShape2D::center() const {
    Vec2 sum;
    for (int i = 0; i < count_; ++i)
        sum += points_[size_t(i)];
    return count_ ? sum / float(count_) : sum;
}

Rect ConvexShape2D::bounds() const {
    if (count_ == 0) return {};
    Vec2 lo = points_[0], hi = points_[0];
    for (int i = 1; i < count_; ++i) {
        lo = {std::min(lo.x, points_[size_t(i)].x), std::min(lo.y, points_[size_t(i)].y)};
        hi = {std::max(hi.x, points_[size_t(i)].x), std::max(hi.y, points_[size_t(i)].y)};
    }
    return {lo.x - radius_, lo.y - radius_, hi.x - lo.x + 2 * radius_, hi.y - lo.y + 2 * radius_};
}

bool ConvexShape2D::containsPoint(Vec2 p) const {
    return separation(circle(p, 0)) <= 0;
}

float ConvexShape2D::separation(const ConvexShape2D& other, Vec2 offset) const {
    if (count_ == 0 || other.count_ == 0) return INFINITY;
    return Difference(*this, other).gap(offset);
}

float ConvexShape2D::firstContact(const ConvexShape2D& other, Vec2 motion) const {
    if (count_ == 0 || other.count_ == 0) return -1;
    Difference diff(*this, other);
    // At frame fraction t this shape sits at its end place minus (1 - t) of the motion.
    // The gap is convex in t, so its zero crossings can be found by search.
    auto gap = [&](float t) { return diff.gap(motion * (t - 1)); };
    if (gap(0) <= 0) return 0;
    float hi = 1;
    if (gap(1) > 0) {
        // Apart at both ends: they touched in between only if the closest approach does.
        float a = 0, b = 1;
        for (int i = 0; i < 48; ++i) {
            float m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
            if (gap(m1) < gap(m2))
                b = m2;
            else
                a = m1;
        }
        hi = (a + b) * 0.5f;
        if (gap(hi) > 0) return -1;
    }
    float lo = 0;
    for (int i = 0; i < 32; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (gap(mid) <= 0)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

} // namespace wn
