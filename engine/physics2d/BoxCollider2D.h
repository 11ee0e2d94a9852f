#pragma once
// A rectangular area centred on the offset; it turns and stretches with the
// object's world transform, parents included.
#include "engine/physics2d/Collider2D.h"

namespace wn {

class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 s, bool trigger = false) : size(s) { isTrigger = trigger; }

    Vec2 size{1, 1};

    ConvexShape2D worldShape() const override;
};

} // namespace wn
