#pragma once
// The level-finished popup's controller: once the popup has opened it starts
// the reward collection's show, which counts the coins (and keys in story
// mode) the level end has already paid into their counters.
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
