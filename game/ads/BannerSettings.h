#pragma once
// A screen's say on the bottom banner. A screen that wants one (the word level,
// the map) sets `Show`; a location sets `HideTrue` to hide and destroy it; a
// screen may instead hide it and keep it (`HideFalse`). `Show` wins when both
// are set. The objects in `lift` move up and those in `shrink` give up their
// bottom edge by the banner's height, so the banner never covers the screen's
// letters, buttons or circle. A screen that wants a banner while the ad layer
// is there keeps that strip free from its first frame: the banner arrives
// seconds later, and a board that moved then would jump under the finger.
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
    // Whether this screen keeps the strip free for its whole life: it wants a
    // banner and there is an ad layer to bring one.
    bool reservesStrip() const;
    // Frees the strip now when the screen reserves it, so a builder can lay
    // out the rest of the screen around it; start() does it otherwise.
    void reserveStrip();

  private:
    wn::Routine showAfterDelay();
    void applyInset(bool on);

    int listener_ = 0;
    bool applied_ = false;
};
