#pragma once
// Removes its object (a progress circle) as soon as the device is offline or
// the store's "isProgressCircleActive" says "false".
#include "engine/scene/Component.h"

class HideProgressCircle : public wn::Component {
  public:
    void update() override;
};
