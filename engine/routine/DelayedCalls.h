#pragma once
// Delayed named calls: a per-owner list of functions to run once after some game
// seconds, that can be asked about and cancelled by name.
#include "engine/routine/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace wn {

class DelayedCalls {
  public:
    explicit DelayedCalls(const RoutineClock* clock = nullptr) : clock_(clock) {}
    void setClock(const RoutineClock* clock) { clock_ = clock; }

    // Runs `fn` once after `seconds` of game time (0: at the next step).
    void invoke(std::string name, double seconds, std::function<void()> fn);
    // Runs `fn` after `delay`, then every `interval` seconds until cancelled.
    void invokeRepeating(std::string name, double delay, double interval, std::function<void()> fn);
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const { return !calls_.empty(); }
    void cancel(const std::string& name);
    void cancelAll();
    void step();
    // Adds the earliest due call to `out` (game time).
    void collectWake(WakeTimes& out) const;
    size_t size() const { return calls_.size(); }

  private:
    struct Call {
        uint64_t id;
        std::string name;
        double at;
        double interval; // < 0: once
        uint64_t frameAdded;
        std::function<void()> fn;
    };
    double now() const { return clock_ ? clock_->gameTime : 0; }
    const RoutineClock* clock_;
    std::vector<Call> calls_;
    uint64_t nextId_ = 1;
};

} // namespace wn
