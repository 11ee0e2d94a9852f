#pragma once
// A collider's outline in world (canvas) space: a convex outline of up to four
// corners (one for a circle), widened by a radius. Two shapes overlap when the
// distance between their outlines is at most the sum of their radii; working
// on the outline difference lets one routine answer circle-circle, circle-box
// and box-box, rotated and scaled alike.
#include "engine/math/Math.h"

#include <array>

namespace wn {

class ConvexShape2D {
  public:
    static ConvexShape2D circle(Vec2 center, float radius);
    // Corners in order around the box (either direction).
    static ConvexShape2D quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

    int pointCount() const { return count_; }
    Vec2 point(int i) const { return points_[size_t(i)]; }
    float radius() const { return radius_; }
    Vec2 center() const;
    // Axis-aligned bounds, radius included.
    Rect bounds() const;

    bool containsPoint(Vec2 p) const;
    // Gap between this shape moved by `offset` and the other; zero or less is an overlap.
    float separation(const ConvexShape2D& other, Vec2 offset = {}) const;
    // This shape moved by `motion` relative to the other during a frame and ends
    // where it is now. Returns the fraction of the frame (0..1) at which they
    // first touched, or a negative number when they never did.
    float firstContact(const ConvexShape2D& other, Vec2 motion) const;

  private:
    std::array<Vec2, 4> points_{};
    int count_ = 0;
    float radius_ = 0;
};

} // namespace wn
