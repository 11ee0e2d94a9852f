#pragma once
// "Loading": the short stop between a word level's loading cover and the next
// word level. A counter runs to 100% on the Play! button, which goes on to the
// splash screen; the home button goes back to "Menu".
namespace wn {
class Scene;
}

namespace LoadingScene {
constexpr const char* kName = "Loading";
void build(wn::Scene& scene);
} // namespace LoadingScene
