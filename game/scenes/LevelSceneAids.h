#pragma once
// The aids of the word level screen: the hint, shuffle and letter-pick buttons'
// wiring and counters, the pick buttons on the target tiles, the letter-pick
// overlay, the buy popup with its short-of-coins note and the magic button's
// template, which opens the level's coin shop. Called by LevelScene::build
// after the aid buttons, the popup layer and the level end's popups exist.
namespace wn {
class Scene;
class SceneObject;
class Text;
} // namespace wn
class GameplayManager;

namespace LevelSceneAids {
void build(wn::Scene& scene, wn::SceneObject& canvas, GameplayManager& gm);
// A count badge in the top-right corner of an aid button; returns its number.
wn::Text& countBadge(wn::SceneObject& button);
} // namespace LevelSceneAids
