#pragma once
// The word level screen "Level": the target grid on a board at the top, the
// selected-letters strip, and the circle of offered letters with the trail
// and the finger marker at the bottom. The behaviour lives in game/play; this
// builder makes the objects, templates and animations.
#include <memory>

namespace wn {
class AnimatorController;
class Scene;
} // namespace wn

namespace LevelScene {
constexpr const char* kName = "Level";
void build(wn::Scene& scene);

// The animator controllers of the screen (LevelSceneAnimations.cpp).
// A target letter tile: "Empty", "BonusLetterIdle", "Hinted", "Solved",
// "HintedSolved", "BonusLetterSolved".
std::shared_ptr<const wn::AnimatorController> tileAnimations();
// An offered letter: "Idle", "BonusLetterIdle", "BonusIdleToPosition", "Shuffle".
std::shared_ptr<const wn::AnimatorController> offeredLetterAnimations();
// The strip: "Hidden", "SelectedLettersVisibleIdle", "CorrectWord",
// "AdditionalWord", "AlreadyFoundWord", "WrongWord".
std::shared_ptr<const wn::AnimatorController> stripAnimations();
// The praise line: "Hidden", "GameTextAnimation".
std::shared_ptr<const wn::AnimatorController> praiseAnimations();
// The loading cover: "Depart" fades it out and asks for its removal.
std::shared_ptr<const wn::AnimatorController> coverAnimations();
} // namespace LevelScene
