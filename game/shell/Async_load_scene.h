#pragma once
// The loading overlay into a renovation location. The location map creates the
// overlay; this component, on its first child, registers itself as the live
// loader, and the map hands it the scene name from "LeveltoLoad". Once the
// overlay's arrival animation lets it start (SetStartTrue), the location is
// loaded in the background behind the bar and switched to when the bar is full.
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace wn {
class AsyncLoad;
class Image;
} // namespace wn

class Async_load_scene : public wn::Component {
  public:
    static Async_load_scene* instance;
    static constexpr const char* kStartEvent = "SetStartTrue";

    wn::Image* LoadingBar = nullptr;
    std::shared_ptr<wn::AsyncLoad> async;
    bool startLoading = false;
    std::string SceneName;
    // The overlay to take away when the load cannot start (an unknown scene).
    wn::SceneObject* overlay = nullptr;

    void awake() override;
    void update() override;
    void onDestroy() override;
    void onAnimationEvent(std::string_view name) override;

    void LoadLevel() { load_scene(SceneName); }
    void load_scene(const std::string& sceneName);
    void SetStartTrue() { startLoading = true; }
    // The load failed to start; the overlay is gone again.
    bool failed() const { return failed_; }

  private:
    wn::Routine load();
    void fail(const std::string& why);
    bool failed_ = false;
};
