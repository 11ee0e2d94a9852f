// The browser halves of the background seams, run under node by the web build
// (cmake/Web.cmake): work handed to TaskThread and runOffMainThread must run
// later, from the browser's timers, in order, and come back to the frame.
// The desktop halves are covered by tests/engine/platform/BackgroundWorkTest.cpp.
#include "engine/platform/Background.h"
#include "engine/platform/TaskThread.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int failures = 0;
void check(bool ok, const std::string& what) {
    if (!ok) ++failures;
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
}

bool ready(const std::future<int>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

struct State {
    std::future<int> value, failing;
    std::unique_ptr<wn::TaskThread> worker, stopped;
    std::vector<int> order;
    int pumps = 0, inFlight = 0, ranAfterStop = 0, frames = 0;
    bool onWorkerInTask = false;
};
State* s = nullptr;

void frame() {
    if (++s->frames < 20) return; // a few browser frames: timers have fired by then
    check(ready(s->value) && s->value.get() == 42, "runOffMainThread: the result arrives through the future");
    bool rethrown = false;
    try {
        s->failing.get();
    } catch (const std::runtime_error&) {
        rethrown = true;
    }
    check(rethrown, "runOffMainThread: the job's error arrives through the future");
    check(s->order == std::vector<int>{0, 1, 2}, "TaskThread: tasks run once each, in order");
    check(s->onWorkerInTask && !s->worker->onThread(), "TaskThread: onThread only while a task runs");
    check(s->pumps == 3 && s->inFlight == 0, "TaskThread: the pump comes back while work is in flight");
    check(s->ranAfterStop == 0, "TaskThread: nothing runs after stop()");
    emscripten_cancel_main_loop();
    std::exit(failures ? 1 : 0);
}

} // namespace

int main() {
    s = new State;
    s->value = wn::runOffMainThread([] { return 42; });
    s->failing = wn::runOffMainThread([]() -> int { throw std::runtime_error("broken"); });
    check(!ready(s->value), "runOffMainThread: the frame that starts the job does not wait for it");

    s->worker = std::make_unique<wn::TaskThread>([] {
        ++s->pumps;
        if (s->inFlight > 0) --s->inFlight;
        return s->inFlight > 0;
    });
    for (int i = 0; i < 3; ++i)
        s->worker->post([i] {
            s->order.push_back(i);
            s->onWorkerInTask = s->worker->onThread();
            if (i == 2) s->inFlight = 3;
        });
    check(s->order.empty(), "TaskThread: post() never runs the task itself");

    s->stopped = std::make_unique<wn::TaskThread>();
    s->stopped->post([] { ++s->ranAfterStop; });
    s->stopped->stop();
    s->stopped->post([] { ++s->ranAfterStop; });

    emscripten_set_main_loop(frame, 0, 1);
}
