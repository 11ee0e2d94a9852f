#pragma once
// The engine's sample screen: a popup, a button that counts, the sound toggle
// and a sparkle, shown until the game's own screens take over.
namespace wn {
class Scene;
}

namespace SampleScene {
constexpr const char* kName = "Sample";
void build(wn::Scene& scene);
} // namespace SampleScene
