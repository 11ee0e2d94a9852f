// The browser build's main loop. The browser owns the loop: we must return to
// it after each turn, a blocking wait would freeze the page. The turns are the
// desktop loop's own (Engine::loopTurn: the same step, the same rules for when
// the next frame is due); only the waiting differs. While something moves, the
// next turn runs from the browser's next animation frame. While nothing does,
// no animation frame is asked for at all: a timer runs the turn when the next
// routine, delayed call or sound is due, and any event SDL queues (input, a
// network answer's wake-up) brings the next animation frame at once, as it ends
// SDL_WaitEventTimeout on the desktop. The canvas keeps the last picture.
#include "engine/app/Engine.h"

#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace wn {

namespace {
// The page (web/shell.html) and the browser test read when the first picture
// was shown, on the page's own clock.
// clang-format off
EM_JS(void, wn_first_frame_shown, (), {
    Module.firstFrameAt = performance.now();
    if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame(Module.firstFrameAt);
});
// clang-format on

// A hidden page may never come back (the tab is closed, a phone drops it), and
// no browser frame runs while it is hidden: it is the application going to the
// background, handled at once, not on a later frame.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* engine) {
    static_cast<Engine*>(engine)->pause(e->hidden != 0);
    return EM_FALSE;
}
} // namespace

int Engine::browserFrame(double, void* arg) {
    Engine& e = *static_cast<Engine*>(arg);
    e.browserFramePending_ = false;
    e.browserTurn();
    return EM_FALSE; // one frame; the next is asked for only when it is wanted
}

void Engine::browserTimer(void* arg) {
    Engine& e = *static_cast<Engine*>(arg);
    e.browserTimer_ = 0;
    e.browserTurn();
}

int Engine::browserEventArrived(void* arg, SDL_Event*) {
    Engine& e = *static_cast<Engine*>(arg);
    // SDL queues events of its own while a turn takes the queue's events (and
    // the turn takes them too); what is still queued after the turn is looked at then.
    if (e.shutDown_ || e.browserInTurn_) return 1;
    if (e.browserTimer_) emscripten_clear_timeout(e.browserTimer_);
    e.browserTimer_ = 0;
    if (!e.browserFramePending_) {
        e.browserFramePending_ = true;
        emscripten_request_animation_frame(&Engine::browserFrame, &e);
    }
    return 1; // the event stays queued for the turn
}

void Engine::browserTurn() {
    if (shutDown_) return;
    const double now = emscripten_get_now() / 1000.0;
    if (browserLastTurn_ < 0) browserLastTurn_ = now;
    const double elapsed = now - browserLastTurn_;
    browserLastTurn_ = now;
    const uint64_t presentsBefore = counters_.presents;
    browserInTurn_ = true;
    double wait = loopTurn(elapsed, browserSlept_);
    browserInTurn_ = false;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) wait = 0;
    if (presentsBefore == 0 && counters_.presents > 0) wn_first_frame_shown();
    if (quit_) {
        // Nothing closes a page from inside; a quit ends the loop and commits,
        // and the page stays as it was.
        SDL_DelEventWatch(&Engine::browserEventArrived, this);
        if (browserTimer_) emscripten_clear_timeout(browserTimer_);
        browserTimer_ = 0;
        shutdown();
        return;
    }
    browserSchedule(wait);
}

void Engine::browserSchedule(double wait) {
    if (browserTimer_) emscripten_clear_timeout(browserTimer_);
    browserTimer_ = 0;
    browserSlept_ = idleLoop_ && wait > 0;
    if (!browserSlept_) {
        if (!browserFramePending_) {
            browserFramePending_ = true;
            emscripten_request_animation_frame(&Engine::browserFrame, this);
        }
        return;
    }
    // An event that came during the turn has its frame asked for already.
    if (browserFramePending_) return;
    browserTimer_ =
        emscripten_set_timeout(&Engine::browserTimer, std::min(wait, kLongestSleep) * 1000.0, this);
}

int Engine::run() {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &onVisibilityChange);
    SDL_AddEventWatch(&Engine::browserEventArrived, this);
    browserSchedule(0);
    // The turns run from the browser's frames and timers. This call does not
    // return, so the caller's objects (this engine among them) stay.
    emscripten_exit_with_live_runtime();
}

} // namespace wn
