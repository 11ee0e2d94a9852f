#pragma once
// The bonus jar on the level screen: its popup shows how full the jar is and,
// once full, a claim that pays coins and starts a bigger jar. The n-th claim
// needs 4 + 2(n - 1) extra words and pays 5 + 5(n - 1) coins; the values live
// in GlobalVariables and are saved at each claim.
#include "engine/scene/Component.h"

#include <string>

class GameplayManager;

class LevelEndJar : public wn::Component {
  public:
    static constexpr const char* claimPath = "AnimationHolder/Background/BtnClaim";
    static constexpr const char* progressTextPath =
        "AnimationHolder/Background/ProgressBarHolder/AnimationHolder/ProgressHolder/Text";
    static constexpr const char* progressSpritePath =
        "AnimationHolder/Background/ProgressBarHolder/AnimationHolder/ProgressHolder/ProgressSprite";
    static constexpr const char* particlePath = "CoinsParticle";
    static constexpr const char* addCoinsPath = "AddCoinsHolder";
    static constexpr const char* addCoinsTextPath = "AddCoinsHolder/TextCoinsNumber";

    wn::Ref<wn::SceneObject> extraWordsPopup;

    static LevelEndJar* of(const GameplayManager& gm);

    void ExtraButtonClicked();
    void ClaimBonus();
    void CloseBonusCoinsPopup();

    // "collected/required", as the popup shows it.
    static std::string progressText(int collected, int required);

  private:
    // Shows the claim or the progress, as the jar now stands.
    void showJar();
    wn::SceneObject* part(const char* path) const;
    GameplayManager* gm() const;
};
