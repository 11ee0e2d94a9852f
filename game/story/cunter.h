#pragma once
// The price display of the renovation task on offer: the keys it costs, read
// every frame from "KeyCountAnim" (0 before any task has been offered).
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class cunter : public wn::Component {
  public:
    wn::Text* textcounter = nullptr; // the text on this object, taken when created

    void awake() override;
    void update() override;
};
