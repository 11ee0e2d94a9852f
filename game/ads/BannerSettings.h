#pragma once
// A screen's say on the bottom banner. A screen that wants one (the word level,
// the map) sets `Show`; a location sets `HideTrue` to hide and destroy it; a
// screen may instead hide it and keep it (`HideFalse`). `Show` wins when both
// are set. While a banner is on screen the objects in `lift` move up and those
// in `shrink` give up their bottom edge by the banner's height, so the banner
// never covers the screen's letters, buttons or circle.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

class BannerSettings : public wn::Component {
  public:
    static constexpr double showDelaySeconds = 5;

    bool Show = false;
    bool HideFalse = false;
    bool HideTrue = false;

    // Bottom-anchored objects moved up by the banner's height while it shows.
    std::vector<wn::Ref<wn::SceneObject>> lift;
    // Objects stretched to the bottom whose bottom edge rises instead.
    std::vector<wn::Ref<wn::SceneObject>> shrink;

    void start() override;
    void onDestroy() override;

    // Whether the layout currently keeps the strip free.
    bool insetApplied() const { return applied_; }

  private:
    wn::Routine showAfterDelay();
    void applyInset(bool on);

    int listener_ = 0;
    bool applied_ = false;
};
