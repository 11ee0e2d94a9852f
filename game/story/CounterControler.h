#pragma once
// The counter panel of the renovation screens: keys and coins straight from
// the wallet every frame, and the play button once "enableasdf" says the
// player has been shown where it is.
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
    void update() override;
};
