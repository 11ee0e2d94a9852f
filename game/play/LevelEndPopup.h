#pragma once
// The level-finished popup's controller: once the popup has opened it starts
// the reward collection, which pays the level's coins (and key in story mode)
// at its first step and then shows them flying to their counters.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class CollectionAnimation;

class LevelEndPopup : public wn::Component {
  public:
    // The popup's opening animation takes this long; the reward waits for it.
    static constexpr double openSeconds = 0.45;

    CollectionAnimation* collection = nullptr;

    void onEnable() override;

  private:
    wn::Routine startReward();
};
