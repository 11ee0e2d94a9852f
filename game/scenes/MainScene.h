#pragma once
// The word game's selection screen: main menu, world list and level list
// behind a loading cover, with the coin, star and sound displays on top.
namespace wn {
class Scene;
}

namespace MainScene {
constexpr const char* kName = "MainScene";
void build(wn::Scene& scene);
} // namespace MainScene
