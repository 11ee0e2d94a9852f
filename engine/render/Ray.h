#pragma once
// A half-line in world space, for taps on 3D furniture.
#include "engine/math/Math.h"

#include <optional>

namespace wn {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1}; // unit length

    Vec3 at(float distance) const { return origin + direction * distance; }

    // Distance along the ray to where it enters the box of size around centre, both
    // in the space of model (which may rotate, scale and move it). A ray that starts
    // inside the box does not hit it, as with the usual physics engines.
    std::optional<float> intersectBox(const Mat4& model, Vec3 centre, Vec3 size) const;
};

} // namespace wn
