#pragma once
// A live coin display: shows the wallet's coins and follows every change the
// wallet reports, so it agrees with any screen that spends or earns them.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class coincounter : public wn::Component {
  public:
    wn::Text* counter = nullptr; // the text on this object, taken at start

    void start() override;

  private:
    wn::PrefWatch watch_;
};
