// The browser build's main loop. The browser owns the loop: it calls us once
// per display frame (requestAnimationFrame), and we must return each time; a
// blocking wait would freeze the page. The desktop rules still hold: a frame
// is stepped when input, a due timer, a routine or an answer needs one, and
// drawn and presented only when its picture changed. Between those frames
// browserFrame returns at once, and the canvas keeps showing the last picture.
#include "engine/app/Engine.h"

#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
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

void Engine::browserFrame(void* arg) {
    Engine& e = *static_cast<Engine*>(arg);
    if (e.shutDown_) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now() / 1000.0;
    if (e.browserLastStep_ < 0) e.browserLastStep_ = now;
    // Browser events are queued by SDL as they come; any of them wakes the loop,
    // as it ends SDL_WaitEventTimeout on the desktop.
    const bool eventWaiting = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    if (e.idleLoop_ && !eventWaiting && now < e.browserNextStep_) {
        e.browserSkipped_ = true;
        return;
    }
    double dt = now - e.browserLastStep_;
    e.browserLastStep_ = now;
    // As on the desktop: a long pause of a running loop (a hidden tab) is no
    // reason for one huge step, but time slept while idle is given to the timers.
    dt = e.browserSkipped_ ? std::clamp(dt, 0.0, 3600.0) : std::clamp(dt, 0.0, 0.1);
    e.wokeIdle_ = e.browserSkipped_;
    e.browserSkipped_ = false;

    const uint64_t presentsBefore = e.counters_.presents;
    e.step(dt);
    if (presentsBefore == 0 && e.counters_.presents > 0) wn_first_frame_shown();
    if (e.quit_) {
        // Nothing closes a page from inside; a quit ends the loop and commits, and
        // the page stays as it was.
        emscripten_cancel_main_loop();
        e.shutdown();
        return;
    }
    e.browserNextStep_ = e.idleLoop_ ? now + e.secondsUntilNextFrame() : 0;
}

int Engine::run() {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &onVisibilityChange);
    // fps 0: paced by the browser's display frames. The last argument makes this
    // call not return, so the caller's objects (this engine among them) stay.
    emscripten_set_main_loop_arg(&Engine::browserFrame, this, 0, 1);
    return 0;
}

} // namespace wn
