/*
 * Carries each job through Emscripten's C-style timer callback as a heap copy, which runJob takes
 * back and frees.
 */
#include "engine/platform/Background.h"

#include <emscripten/emscripten.h>

namespace wn::detail {

namespace {
void runJob(void* arg) {
    std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(arg));
    (*job)();
}
} // namespace

void runBetweenFrames(std::function<void()> job) {
    emscripten_async_call(&runJob, new std::function<void()>(std::move(job)), 0);
}

} // namespace wn::detail
