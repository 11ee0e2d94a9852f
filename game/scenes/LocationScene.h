#pragma once
// The renovation locations: one scene per story file under story/ ("decor1"
// reads story/decor1.json), all built by the same builder. A missing, broken
// or rule-breaking file refuses the scene with one log line naming the file
// and the fault; the player stays on the scene they were on.
#include <array>
#include <string>

namespace wn {
class Engine;
class Scene;
} // namespace wn

class LocationScene {
  public:
    static constexpr std::array<const char*, 5> kNames{"decor1", "decor2", "decor3", "decor4", "decor5"};

    static void registerAll(wn::Engine& engine);
    // Builds the location `scene.name()` from its story file (or refuses it).
    static void build(wn::Scene& scene);
};
