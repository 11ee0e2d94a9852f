#pragma once
// The counter panel of the renovation screens: keys and coins as the wallet
// reports them, and the play button once "enableasdf" says the
// player has been shown where it is.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class CounterControler : public wn::Component {
  public:
    wn::Text* Keys = nullptr;
    wn::Text* Coins = nullptr;
    wn::Ref<wn::SceneObject> PlayBtn;

    void onEnable() override;
    void start() override;

  private:
    wn::PrefWatch keysWatch_, coinsWatch_;
};
