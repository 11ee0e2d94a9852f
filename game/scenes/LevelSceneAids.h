#pragma once
// The aids of the word level screen: the hint, shuffle and letter-pick buttons'
// wiring and counters, the pick buttons on the target tiles, the letter-pick
// overlay, the buy popup with its short-of-coins note and the magic button's
// template, which opens the level's coin shop. Called by LevelScene::build
// after the aid buttons, the popup layer and the level end's popups exist.
namespace wn {
class Scene;
class SceneObject;
} // namespace wn
class GameplayManager;

namespace LevelSceneAids {
void build(wn::Scene& scene, wn::SceneObject& canvas, GameplayManager& gm);
}
