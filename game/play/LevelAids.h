#pragma once
// The hint, the shuffle and the magic button of the word level. It sits on the
// level controller's object; the controller's ShowHint, ShuffleLetters and
// ShowMagic hand over to it, and its routines live and die with the screen.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/play/LevelEndTutorials.h"

#include <functional>
#include <vector>

class GameplayManager;

class LevelAids : public wn::Component {
  public:
    static constexpr const char* magicTemplate = "MagicButton";
    static constexpr double magicDelay = 15;
    static constexpr double magicShown = 60;
    static constexpr double shuffleTurn = 0.4;   // letters shrink before they swap
    static constexpr double shuffleSettle = 0.6; // ... and grow back after
    static constexpr int shuffleSwaps = 4;

    // Opens the coin shop (the magic button's press); set by the scene builder.
    std::function<void()> openShop;

    static LevelAids* of(const GameplayManager& gm);

    void start() override;

    void ShowHint();
    void ShuffleLetters();
    wn::Routine ShuffleRoutine();
    wn::Routine ShowMagic();

    // The hidden tiles a hint may show, in grid order.
    std::vector<wn::SceneObject*> hintCandidates() const;
    // The magic button while it is on screen.
    wn::SceneObject* magicButton() const { return magic_.get(); }

  private:
    GameplayManager* gm() const;
    // The player used `aid`: its tutorial is seen and an open one closes.
    void tutorialAidUsed(LevelEndTutorials::Aid aid);

    wn::Ref<wn::SceneObject> magic_;
};
