#pragma once
// The fake progress button of a loading screen: the first time it shows, the
// button grows from half width while a counter runs from 50% to 100% (one step
// every 0.1 s), then it reads "Play!" and can be pressed. Later showings are
// ready at once.
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class animnew : public wn::Component {
  public:
    static constexpr double stepSeconds = 0.1;
    static constexpr const char* readyText = "Play!";

    wn::Text* LoadnTxt = nullptr;
    wn::SceneObject* btn = nullptr;
    bool did = false;

    void onEnable() override;

  private:
    wn::Routine counter();
    void ready();
};
