#pragma once
// The slow spin of the glow behind rewards and prices. Each frame it turns by
// the z part of its own world rotation quaternion (taken as degrees) plus 2
// degrees a second, so it speeds up through half of a revolution and eases
// through the other half: a living shimmer rather than a mechanical spin.
#include "engine/scene/Component.h"

class GlowAnimation : public wn::Component {
  public:
    void update() override;
    // It never rests: while it is shown the sleeping loop keeps drawing.
    bool wantsFrames() const override { return true; }
};
