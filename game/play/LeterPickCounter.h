#pragma once
// The letter-pick balance on the letter-pick button; follows the wallet so a
// pick used or bought shows at once.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class LeterPickCounter : public wn::Component {
  public:
    wn::Text* Counter = nullptr;

    void start() override;

  private:
    wn::PrefWatch watch_;
};
