#pragma once
// A round area: radius in local units, scaled by the larger of the object's
// world x and y scale.
#include "engine/physics2d/Collider2D.h"

namespace wn {

class CircleCollider2D : public Collider2D {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r, bool trigger = false) : radius(r) { isTrigger = trigger; }

    float radius = 0.5f;

    ConvexShape2D worldShape() const override;
};

} // namespace wn
