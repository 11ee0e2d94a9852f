#pragma once
// A label that shows the level controller's "Level N" when it becomes active.
#include "engine/scene/Component.h"

class LevelNumberShow : public wn::Component {
  public:
    void onEnable() override;
};
