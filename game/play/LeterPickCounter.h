#pragma once
// The letter-pick balance on the letter-pick button, read from the wallet
// every frame so a pick used or bought shows at once.
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class LeterPickCounter : public wn::Component {
  public:
    wn::Text* Counter = nullptr;

    void update() override;
};
