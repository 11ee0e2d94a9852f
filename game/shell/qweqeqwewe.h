#pragma once
// The splash screen's relay: an animation event on another object of the
// splash lets the splash load begin.
#include "engine/scene/Component.h"

class SplashScene;

class qweqeqwewe : public wn::Component {
  public:
    static constexpr const char* kEvent = "SetLOad";
    SplashScene* splash = nullptr;
    void SetLOad();
    void onAnimationEvent(std::string_view name) override;
};
