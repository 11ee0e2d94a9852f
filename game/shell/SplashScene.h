#pragma once
// The loading screen into a word level: counts its own starts in
// "appStartedNumber", waits for the go-ahead (an animation event of the
// screen), then loads the level scene in the background behind a bar.
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace wn {
class AsyncLoad;
class Image;
} // namespace wn

class SplashScene : public wn::Component {
  public:
    static constexpr const char* kStartEvent = "SetStartTrue";

    wn::Image* LoadingBar = nullptr;
    std::shared_ptr<wn::AsyncLoad> async;
    bool startLoading = false;
    std::string sceneToLoad;
    int appStartedNumber = 0;

    void start() override;
    void update() override;
    void onAnimationEvent(std::string_view name) override;

    // Lets the load begin.
    void SetStartTrue() { startLoading = true; }

  private:
    wn::Routine load();
    // The level can't be had: logs `why` and asks for the scene the player came
    // from ("Home_Save_Scene"); false when there is none to ask for.
    bool leaveFor(const std::string& why);
};
