#pragma once
// Sits on the object that introduces the renovation play button: once it has
// been on screen, counter panels show their play button from then on.
#include "engine/scene/Component.h"

class EnablingPlayBtn : public wn::Component {
  public:
    void onEnable() override;
};
