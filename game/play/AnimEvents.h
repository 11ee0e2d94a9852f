#pragma once
// Receives the animation events of the level screen's animated objects.
#include "engine/scene/Component.h"

#include <string_view>

class AnimEvents : public wn::Component {
  public:
    void onAnimationEvent(std::string_view name) override;

    void DeactivateLetters();
    void PlayChildElementParticle();
    void StopChildElementParticle();
    void PlayLoadingArriveSound();
    void PlayLoadingDepartSound();
    void LoadScene();
};
