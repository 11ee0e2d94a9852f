#pragma once
// Keeps its object where the scene's main camera stands (position only), so a
// sky dome always surrounds the viewer evenly and its horizon is the camera's.
#include "engine/scene/Component.h"

class FollowMainCamera : public wn::Component {
  public:
    void start() override { follow(); }
    void lateUpdate() override { follow(); }

  private:
    void follow();
};
