#pragma once
// The word game's selection screen: main menu, world list and level list
// behind a loading cover, with the coin, star and sound displays on top.
namespace wn {
class Scene;
class SceneObject;
} // namespace wn
class LevelsParser;

namespace MainScene {
constexpr const char* kName = "MainScene";
void build(wn::Scene& scene);
// Gives a LevelsParser the looks of a finished level; every scene that may be
// the first to create the parser (which then outlives it) calls this.
void addParserLooks(wn::SceneObject& holder, LevelsParser& parser);
} // namespace MainScene
