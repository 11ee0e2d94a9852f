#pragma once
// Frame requests: how a component tells the idle-aware main loop that it wants
// frames. Reached as context().frames.
//
// A windowed game draws and presents a frame only when the picture changed,
// and sleeps in the event queue while nothing moves. The loop already knows
// about animators, tweens, particles, routines waiting for frames or seconds,
// delayed calls, a held pointer, scene loads and HTTP completions, and any frame
// whose picture differs from the last one asks for the next. What it cannot see
// is a component that animates by itself in update() (camera smoothing, a
// typewriter, a countdown) or changes the picture from outside any of those.
// Such a component uses one of:
//
//   // every update() while it moves (the simplest form):
//   context().frames.requestFrame();
//
//   // or hold a token for as long as it animates:
//   keepDrawing_ = context().frames.keepDrawing();   // start
//   keepDrawing_ = {};                                // settled
//
//   // a change that happens later, with nothing moving in between
//   // (a countdown's next second): one step at that real time.
//   context().frames.wakeIn(1.0);
//
//   // or override Component::wantsFrames() to say so each frame.
//
// Work arriving from another thread (an ad network's events) must wake the
// sleeping loop: give its MainThreadQueue the engine's crossThreadWake():
//   events_->wake = context().frames.crossThreadWake();
//
// Headless runs and Engine::step ignore all of this: every step runs fully.
#include <algorithm>
#include <functional>
#include <memory>

namespace wn {

class FrameRequests {
  public:
    // While one of these lives, the loop runs at the display's rate.
    class KeepDrawing {
      public:
        KeepDrawing() = default;
        explicit KeepDrawing(std::shared_ptr<int> count) : count_(std::move(count)) {
            if (count_) ++*count_;
        }
        KeepDrawing(KeepDrawing&& o) noexcept : count_(std::move(o.count_)) {}
        KeepDrawing& operator=(KeepDrawing&& o) noexcept {
            if (this != &o) {
                release();
                count_ = std::move(o.count_);
            }
            return *this;
        }
        KeepDrawing(const KeepDrawing&) = delete;
        KeepDrawing& operator=(const KeepDrawing&) = delete;
        ~KeepDrawing() { release(); }
        bool active() const { return bool(count_); }

      private:
        void release() {
            if (count_) --*count_;
            count_.reset();
        }
        std::shared_ptr<int> count_;
    };

    // Asks for (at least) one more frame, drawn and presented.
    void requestFrame() { frameWanted_ = true; }
    // Same as requestFrame; reads better where a value was set directly.
    void markChanged() { frameWanted_ = true; }
    // Frames keep coming while the returned token lives.
    KeepDrawing keepDrawing() { return KeepDrawing(holders_); }
    // One step at the given real time (context().time.unscaledTime clock) or after `seconds`.
    void wakeAt(double realTime) { wakeAt_ = std::min(wakeAt_, realTime); }
    void wakeIn(double seconds) { wakeAt(now_ + std::max(0.0, seconds)); }

    // Safe to call from any thread; wakes a sleeping loop for one step. Empty
    // where no loop sleeps (headless, tests).
    const std::function<void()>& crossThreadWake() const { return crossThreadWake_; }

    // The loop's side.
    void setCrossThreadWake(std::function<void()> wake) { crossThreadWake_ = std::move(wake); }
    bool frameWanted() const { return frameWanted_ || *holders_ > 0; }
    int keepDrawingCount() const { return *holders_; }
    double nextWake() const { return wakeAt_; }
    // Called at the start of each step with the step's real time.
    void beginStep(double realNow) {
        now_ = realNow;
        frameWanted_ = false;
        wakeDue_ = wakeAt_ <= realNow;
        if (wakeDue_) wakeAt_ = kNever;
    }
    // Whether this step is the one a wakeAt/wakeIn asked for: it is drawn, since
    // whoever asked means to change the picture in it.
    bool wakeDue() const { return wakeDue_; }
    static constexpr double kNever = 1e300;

  private:
    bool frameWanted_ = true; // the very first frame
    double wakeAt_ = kNever;
    bool wakeDue_ = false;
    double now_ = 0;
    std::shared_ptr<int> holders_ = std::make_shared<int>(0);
    std::function<void()> crossThreadWake_;
};

} // namespace wn
