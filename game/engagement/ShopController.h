#pragma once
// The shop panel's coin counter: follows the wallet, so a payout shows at
// once whoever made it.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class ShopController : public wn::Component {
  public:
    wn::Text* CoinsCount = nullptr;

    void start() override;

  private:
    wn::PrefWatch watch_;
};
