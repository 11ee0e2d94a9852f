#pragma once
// Turns the sky's cloud dome slowly about the up axis.
#include "engine/scene/Component.h"

class Clouds_Rotation : public wn::Component {
  public:
    float Speed = 3; // degrees per second
    void update() override;
};
