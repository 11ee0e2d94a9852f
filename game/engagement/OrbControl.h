#pragma once
// The rate prompt's game-over schedule. Game-overs are counted across runs in
// "comparableRateCounter"; the first game-over whose count reaches the remote
// threshold ("rateCounter") opens the prompt, at most once per run and never
// after the player has rated. One live instance survives scene loads; a copy
// a later scene brings removes itself.
#include "engine/scene/Component.h"

#include <cstdint>

class OrbControl : public wn::Component {
  public:
    static OrbControl* instance;

    wn::Ref<wn::SceneObject> rateUsPopUp;
    std::int32_t rCounter = 0;    // the threshold, from "rateCounter"
    std::int32_t rateCounter = 0; // game-overs since the last prompt
    bool alreadyshownRate = false;

    void awake() override;
    void onDestroy() override;

    // A screen that offers the prompt at game-over hands it over and loads the counts.
    void SetReferances(wn::SceneObject* ratePopup);
    void DoGameoverOrb();
    // A rate control that pays nothing: opens the store page and marks rated.
    void RewardedRateUs();
};
