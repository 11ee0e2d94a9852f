#pragma once
// Resumable routines: C++20 coroutines that a component starts and owns.
//
//   wn::Routine fadeOut(Image& img) {
//       for (int i = 0; i < 10; ++i) { img.setAlpha(1 - i / 10.f); co_await wn::nextFrame(); }
//       co_await wn::waitSeconds(0.8);
//   }
//   startRoutine(fadeOut(*image));
//
// A routine runs at once up to its first wait (like a function call), then the
// owner's RoutineList resumes it once per frame when its wait is over. Waiting on
// another Routine runs that one as a child. Destroying the owner destroys the
// coroutine frame, so a routine never outlives the component that started it.
#include "engine/routine/CoroutineCompat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wn {

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Child };

class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double duration = 0; // seconds asked for; turned into `until` by the list
        double until = -1;   // absolute clock value, -1 while not yet anchored
        std::function<bool()> condition;
        Handle child; // routine being waited on
        Handle parent;
        bool failed = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child: it starts at once and the parent
    // goes on when the child has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(coro::coroutine_handle<promise_type> parent);
    void await_resume() noexcept {}

  private:
    void reset();
    Handle handle_;
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() noexcept {}
};
struct EndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() noexcept {}
};
struct SecondsAwaiter {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = real ? WaitKind::RealSeconds : WaitKind::GameSeconds;
        p.duration = seconds;
        p.until = -1;
    }
    void await_resume() noexcept {}
};
struct UntilAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Until;
        h.promise().condition = std::move(condition);
    }
    void await_resume() noexcept {}
};

// Waits until the next frame's routine step.
inline NextFrameAwaiter nextFrame() {
    return {};
}
// Waits until the end of the current frame (after drawing).
inline EndOfFrameAwaiter endOfFrame() {
    return {};
}
// Waits a number of game seconds (follows the time scale).
inline SecondsAwaiter waitSeconds(double s) {
    return {s, false};
}
// Waits a number of real seconds (ignores the time scale).
inline SecondsAwaiter waitRealSeconds(double s) {
    return {s, true};
}
// Waits until the condition holds; tested once per frame from the next frame on.
inline UntilAwaiter waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}
// Waits until an object with isDone() (an HTTP request, a scene load) reports done.
template <class T> UntilAwaiter waitFor(std::shared_ptr<T> thing) {
    return {[thing] { return !thing || thing->isDone(); }};
}

// The clocks a RoutineList reads; the app updates them once per frame.
struct RoutineClock {
    double gameTime = 0;
    double realTime = 0;
    uint64_t frame = 0;
    // Routines resumed and delayed calls run so far: a frame in which neither
    // count moved (and nothing else happened) has nothing new to draw.
    mutable uint64_t activity = 0;
};

using RoutineId = uint64_t;

// What the waiting main loop must know about pending work: whether a frame is
// wanted at once, and the earliest game and real clock values a timer is due.
struct WakeTimes {
    bool now = false;      // a routine waits for the next frame / end of frame
    bool poll = false;     // a routine tests a condition: checked at a relaxed rate
    double gameAt = 1e300; // earliest game-time deadline
    double realAt = 1e300; // earliest real-time deadline
    void game(double t) { gameAt = t < gameAt ? t : gameAt; }
    void real(double t) { realAt = t < realAt ? t : realAt; }
};

// The routines of one owner (a component).
class RoutineList {
  public:
    explicit RoutineList(const RoutineClock* clock = nullptr) : clock_(clock) {}
    ~RoutineList();
    RoutineList(const RoutineList&) = delete;
    RoutineList& operator=(const RoutineList&) = delete;

    void setClock(const RoutineClock* clock) { clock_ = clock; }

    // Runs the routine up to its first wait and keeps it if it has not finished.
    RoutineId start(Routine routine, std::string name = {});
    bool stop(RoutineId id);
    int stopNamed(const std::string& name);
    void stopAll();
    bool isRunning(RoutineId id) const;
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    // Resumes every routine whose wait is over (everything but end-of-frame waits).
    void step();
    // Resumes the routines that wait for the end of the frame.
    void stepEndOfFrame();
    // Adds this list's next wake-up to `out` (the idle main loop sleeps until then).
    void collectWake(WakeTimes& out) const;

  private:
    struct Entry {
        RoutineId id;
        std::string name;
        Routine::Handle handle; // the outermost routine
        uint64_t lastFrame;     // frame it last ran in
        bool cancelled = false; // stopped while the list was stepping; destroyed by sweep
    };
    static Routine::Handle innermost(Routine::Handle h);
    // Resumes `h` (the innermost routine) and unwinds finished children into parents.
    void resumeChain(Routine::Handle h);
    void stepWaiting(bool endOfFrame);
    void anchor(Routine::Handle h);
    bool ready(const Entry& e, Routine::Handle h, bool endOfFrame) const;
    void sweep();

    const RoutineClock* clock_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int stepping_ = 0;
};

} // namespace wn
