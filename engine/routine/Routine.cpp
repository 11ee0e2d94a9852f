/*
 * Drives coroutines from their first run to their destruction. start() runs a routine up to its
 * first wait; step() and stepEndOfFrame() then look at the innermost routine of each entry and
 * resume it once its wait is over. A finished child is destroyed and its parent resumed in the
 * same pass. Stopping only marks entries, and sweep() destroys marked and finished ones when
 * stepping_ is back at 0, so a routine that stops itself keeps its frame while it runs.
 */
#include "engine/routine/Routine.h"

#include "engine/platform/Log.h"

#include <exception>

namespace wn {

// Rethrows to reach the message. The routine then counts as finished, so a parent waiting on it
// goes on.
void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        log::error("A routine stopped on an unknown error");
    }
}

void Routine::reset() {
    if (handle_) {
        handle_.destroy();
        handle_ = {};
    }
}

// Returning false resumes the parent at once and leaves the child frame to this Routine's
// destructor. Returning true suspends the parent, with the two linked so that the list can find
// and resume the child.
bool Routine::await_suspend(coro::coroutine_handle<promise_type> parent) {
    Handle child = handle_;
    child.resume();                 // a child starts at once, like any routine
    if (child.done()) return false; // finished without waiting: parent goes on
    handle_ = {};                   // the parent now owns the child frame
    child.promise().parent = parent;
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = child;
    return true;
}

RoutineList::~RoutineList() {
    stepping_ = 0;
    stopAll();
}

// A frame does not destroy the child it waits on, since await_suspend emptied that Routine, so
// each link is destroyed by hand. The child goes first because it may still refer to its parent's
// locals.
static void destroyChain(Routine::Handle h) {
    // Destroy from the innermost child outwards.
    std::vector<Routine::Handle> chain;
    for (Routine::Handle c = h; c; c = c.promise().child)
        chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        it->destroy();
}

RoutineId RoutineList::start(Routine routine, std::string name) {
    // Ids count from 1, so 0 means that nothing was started.
    if (!routine.valid()) return 0;
    Routine::Handle h = routine.release();
    RoutineId id = nextId_++;
    entries_.push_back({id, std::move(name), h, clock_ ? clock_->frame : 0});
    // Holds off sweep() so that the routine can stop itself or start others during this first run.
    ++stepping_;
    resumeChain(h); // resumeChain never touches the entry after resuming
    --stepping_;
    sweep();
    return id;
}

void RoutineList::anchor(Routine::Handle h) {
    auto& p = h.promise();
    // A wait of 0.8 begun at clock value 12.0 gets until = 12.8; a deadline already set is kept.
    if ((p.wait == WaitKind::GameSeconds || p.wait == WaitKind::RealSeconds) && p.until < 0) {
        double now = 0;
        if (clock_) now = p.wait == WaitKind::GameSeconds ? clock_->gameTime : clock_->realTime;
        p.until = now + p.duration;
    }
}

void RoutineList::resumeChain(Routine::Handle h) {
    if (clock_) ++clock_->activity;
    for (;;) {
        h.promise().wait = WaitKind::None;
        h.resume();
        if (!h.done()) {
            anchor(h);
            return;
        }
        Routine::Handle parent = h.promise().parent;
        if (!parent) return; // outermost finished; swept later
        // Unlinked before the destroy, so that innermost() and destroyChain() cannot reach the
        // dead frame.
        parent.promise().child = {};
        h.destroy();
        h = parent;
    }
}

Routine::Handle RoutineList::innermost(Routine::Handle h) {
    while (h && h.promise().child)
        h = h.promise().child;
    return h;
}

bool RoutineList::ready(const Entry& e, Routine::Handle h, bool endOfFrame) const {
    const auto& p = h.promise();
    uint64_t frame = clock_ ? clock_->frame : 0;
    // The end-of-frame pass ignores lastFrame, so a routine resumed by step() can run again at the
    // end of the same frame.
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    switch (p.wait) {
    case WaitKind::None:
        return false;
    case WaitKind::EndOfFrame:
        return false;
    case WaitKind::NextFrame:
        // A routine last run in frame 5 is ready from frame 6 on. Without a clock both values are
        // 0 and it stays waiting.
        return e.lastFrame < frame;
    case WaitKind::GameSeconds:
        return e.lastFrame < frame && clock_ && clock_->gameTime >= p.until;
    case WaitKind::RealSeconds:
        return e.lastFrame < frame && clock_ && clock_->realTime >= p.until;
    case WaitKind::Until:
        // An empty condition counts as met.
        return e.lastFrame < frame && (!p.condition || p.condition());
    case WaitKind::Child:
        return false;
    }
    return false;
}

void RoutineList::stepWaiting(bool endOfFrame) {
    ++stepping_;
    // Index loop: routines started while stepping are appended and wait their turn.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || !e.handle || e.handle.done()) continue;
        Routine::Handle h = innermost(e.handle);
        if (!ready(e, h, endOfFrame)) continue;
        e.lastFrame = clock_ ? clock_->frame : 0;
        resumeChain(h); // may append entries: `e` is not used after this
    }
    --stepping_;
    sweep();
}

void RoutineList::step() {
    stepWaiting(false);
}
void RoutineList::stepEndOfFrame() {
    stepWaiting(true);
}

void RoutineList::sweep() {
    // During a step, erasing would shift entries under the index loop and could destroy the
    // running frame.
    if (stepping_) return;
    // Destroying a frame can run destructors that start or stop routines, so
    // finished entries are taken out of the list before they are destroyed.
    std::vector<Routine::Handle> dead;
    for (auto& e : entries_)
        if (e.handle && (e.cancelled || e.handle.done())) {
            dead.push_back(e.handle);
            e.handle = {};
        }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    for (auto h : dead)
        destroyChain(h);
}

bool RoutineList::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id && e.handle && !e.cancelled) {
            e.cancelled = true;
            // sweep() may erase entries, so the loop must not go on after it.
            sweep();
            return true;
        }
    return false;
}

int RoutineList::stopNamed(const std::string& name) {
    int n = 0;
    for (auto& e : entries_)
        if (e.name == name && e.handle && !e.cancelled) {
            e.cancelled = true;
            ++n;
        }
    sweep();
    return n;
}

void RoutineList::stopAll() {
    for (auto& e : entries_)
        e.cancelled = true;
    sweep();
}

bool RoutineList::isRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return e.handle && !e.cancelled && !e.handle.done();
    return false;
}

void RoutineList::collectWake(WakeTimes& out) const {
    for (const Entry& e : entries_) {
        if (e.cancelled || !e.handle) continue;
        Routine::Handle h = innermost(e.handle);
        if (!h || h.done()) {
            out.now = true;
            continue;
        }
        const auto& p = h.promise();
        switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
        case WaitKind::EndOfFrame:
        case WaitKind::Child:
            out.now = true;
            break;
        case WaitKind::GameSeconds:
            if (p.until < 0)
                out.now = true; // anchored at the next step
            else
                out.game(p.until);
            break;
        case WaitKind::RealSeconds:
            if (p.until < 0)
                out.now = true;
            else
                out.real(p.until);
            break;
        case WaitKind::Until:
            // A condition has no deadline to sleep until, so the main loop is asked to poll.
            out.poll = true;
            break;
        }
    }
}

} // namespace wn
