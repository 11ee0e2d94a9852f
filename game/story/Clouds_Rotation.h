#pragma once
// Turns the sky's cloud dome slowly about the up axis. It turns in steps ten
// times a second rather than every frame: at a few degrees a second the steps
// do not show, and between them the room's picture stays the same, so a still
// room lets the idle main loop sleep instead of drawing at the display's rate.
#include "engine/scene/Component.h"

class Clouds_Rotation : public wn::Component {
  public:
    float Speed = 3;                     // degrees per second
    static constexpr double kStep = 0.1; // seconds between turns
    void update() override;

  private:
    double pending_ = 0; // game seconds not yet turned
};
