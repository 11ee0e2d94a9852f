/*
 * Keeps a flat list of timed callbacks and runs the due ones from step(). Each entry carries a
 * deadline in game time and the frame it was added in; it runs once the deadline is reached and
 * that frame is over. Without a clock, time and frame stay 0, so nothing falls due.
 */
#include "engine/routine/DelayedCalls.h"

#include <algorithm>

namespace wn {

void DelayedCalls::invoke(std::string name, double seconds, std::function<void()> fn) {
    calls_.push_back({nextId_++, std::move(name), now() + std::max(0.0, seconds), -1,
                      clock_ ? clock_->frame : 0, std::move(fn)});
}

void DelayedCalls::invokeRepeating(std::string name, double delay, double interval,
                                   std::function<void()> fn) {
    // An interval below zero would mark the call as one-shot, so it is clamped to 0.
    calls_.push_back({nextId_++, std::move(name), now() + std::max(0.0, delay), std::max(0.0, interval),
                      clock_ ? clock_->frame : 0, std::move(fn)});
}

bool DelayedCalls::isInvoking(const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.name == name; });
}

void DelayedCalls::cancel(const std::string& name) {
    std::erase_if(calls_, [&](const Call& c) { return c.name == name; });
}

void DelayedCalls::cancelAll() {
    calls_.clear();
}

void DelayedCalls::step() {
    double t = now();
    uint64_t frame = clock_ ? clock_->frame : 0;
    // Collect due calls first: a call may invoke or cancel others.
    std::vector<uint64_t> due;
    for (const Call& c : calls_)
        if (c.at <= t && c.frameAdded < frame) due.push_back(c.id);
    // Calls run in deadline order; equal deadlines run in the order they were added, as ids only
    // grow.
    std::sort(due.begin(), due.end(), [&](uint64_t a, uint64_t b) {
        auto fa = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == a; });
        auto fb = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == b; });
        return fa->at < fb->at || (fa->at == fb->at && a < b);
    });
    for (uint64_t id : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == id; });
        if (it == calls_.end()) continue; // cancelled by an earlier call
        // Copied because erasing the entry destroys its function, and the callback may itself
        // change calls_.
        std::function<void()> fn = it->fn;
        // The next deadline counts from the old one, not from now: interval 0.5 and deadline 1.0,
        // run at 1.2, gives 1.5. A late call catches up one run per step.
        if (it->interval < 0)
            calls_.erase(it);
        else
            it->at += std::max(it->interval, 1e-6);
        if (clock_) ++clock_->activity;
        if (fn) fn();
    }
}

void DelayedCalls::collectWake(WakeTimes& out) const {
    uint64_t frame = clock_ ? clock_->frame : 0;
    for (const Call& c : calls_) {
        // Added this frame: due at the earliest on the next step.
        if (c.frameAdded >= frame && c.at <= now())
            out.now = true;
        else
            out.game(c.at);
    }
}

} // namespace wn
