#pragma once
// The loading screen into a word level: the logo settles, then the level
// scene loads in the background behind a progress bar.
namespace wn {
class Scene;
}

namespace SplashScreen {
constexpr const char* kName = "Splash";
void build(wn::Scene& scene);
} // namespace SplashScreen
