#pragma once
// The shop panel's coin counter, refreshed from the wallet every frame so a
// payout shows on the next frame whoever made it.
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class ShopController : public wn::Component {
  public:
    wn::Text* CoinsCount = nullptr;

    void update() override;
};
