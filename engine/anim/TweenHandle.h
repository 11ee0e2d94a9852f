#pragma once
// A light handle to a running tween for setting its options right after
// starting it:
//   ctx.tweens->scaleTo(obj, {1.2f, 1.2f, 1}, 0.3f).setEase(Ease::OutBack).setDelay(0.1f);
// Every call does nothing once the tween has ended or been killed.
#include "engine/anim/Ease.h"

#include <cstdint>
#include <functional>

namespace wn {

class TweenSystem;

using TweenId = uint64_t;

class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

    TweenId id() const { return id_; }
    bool isActive() const;

    // Seconds to wait before the tween starts; its start value is read when it starts.
    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease ease);
    // Real time instead of game time, for tweens on menus over a paused game.
    TweenHandle& setUnscaledTime(bool unscaled = true);
    // Runs once when the tween reaches its end (not when it is killed or its object dies).
    TweenHandle& onComplete(std::function<void()> callback);
    void kill(bool complete = false);

  private:
    TweenSystem* system_ = nullptr;
    TweenId id_ = 0;
};

} // namespace wn
