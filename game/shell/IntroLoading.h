#pragma once
// A button's way into the next word level: loads the splash screen at once.
#include "engine/scene/Component.h"

class IntroLoading : public wn::Component {
  public:
    static constexpr const char* splashScene = "Splash";
    void LoadSpashScreen();
};
