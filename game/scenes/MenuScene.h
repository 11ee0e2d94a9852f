#pragma once
// "Menu", the game's first scene and its home: the main menu, the location
// map, the first-start privacy consent and opening story, the daily rewards.
namespace wn {
class Scene;
}

namespace MenuScene {
constexpr const char* kName = "Menu";
void build(wn::Scene& scene);
} // namespace MenuScene
