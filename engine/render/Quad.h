#pragma once
// Four corners of a destination quad in renderer pixels (y-down), in the order
// top-left, top-right, bottom-right, bottom-left of the source picture.
#include "engine/math/Math.h"

#include <array>

namespace wn {

struct Quad {
    std::array<Vec2, 4> corners;

    // rotationDeg turns clockwise on screen (y-down) about pivot, which is given
    // in 0..1 of the rectangle (0,0 = top-left).
    static Quad fromRect(Rect r, float rotationDeg = 0, Vec2 pivot = {0.5f, 0.5f}) {
        Quad q{{Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}}};
        if (rotationDeg != 0) {
            Vec2 p{r.x + r.w * pivot.x, r.y + r.h * pivot.y};
            float c = std::cos(rotationDeg * kDegToRad), s = std::sin(rotationDeg * kDegToRad);
            for (Vec2& v : q.corners) {
                Vec2 d = v - p;
                v = p + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
            }
        }
        return q;
    }

    // The point at (u, v) in 0..1 across the quad (v = 0 along the top edge).
    Vec2 at(float u, float v) const {
        Vec2 top = Vec2::lerp(corners[0], corners[1], u);
        Vec2 bottom = Vec2::lerp(corners[3], corners[2], u);
        return Vec2::lerp(top, bottom, v);
    }
};

} // namespace wn
