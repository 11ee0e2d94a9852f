#pragma once
// The popups and overlays of the word level screen: the level-finished popup
// with the reward collection, the rate prompt, pause, the coin shop, the
// bonus jar, the aid-tutorial overlay, the sound button and the definition
// card of a found word. Wires the level end's components to the controller.
namespace wn {
class Scene;
class SceneObject;
} // namespace wn
class GameplayManager;

namespace LevelScenePopups {
// `root` is the screen's canvas; its "PopUps" and "TopBar" children exist.
void build(wn::Scene& scene, wn::SceneObject& root, GameplayManager& gm);
} // namespace LevelScenePopups
