#pragma once
// A live coin display: shows the wallet's coins every frame, so it follows any
// screen that spends or earns them.
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class coincounter : public wn::Component {
  public:
    wn::Text* counter = nullptr; // the text on this object, taken at start

    void start() override;
    void update() override;
};
