#pragma once
// What the game's frame benchmarks share: an engine on the built content (its
// fonts and shipped catalogues) at a phone's 540 x 960, drawing in one of the
// ways a frame can be measured, and CPU clocks for per-frame counters.
//
//   Software  the off-screen software rasteriser draws every frame
//   Discard   every frame is laid out, built, converted and signed as for
//             drawing (text included), but nothing is rasterised: the game's
//             and the renderer's own work
//   Skip      frames skip drawing altogether (update, routines, animators only)
//   Window    a real window and SDL's accelerated renderer (under Xvfb, GL on
//             llvmpipe); run by hand under a display, e.g.
//             WORDNEST_BENCH_WINDOW=1 xvfb-run -a build/release/tests/bench/bench_play
//             and skipped without WORDNEST_BENCH_WINDOW (ctest runs headless)
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace wn::bench {

enum class Draw { Software, Discard, Skip, Window };

inline const char* drawName(Draw d) {
    switch (d) {
    case Draw::Software:
        return "software rasteriser";
    case Draw::Discard:
        return "built, not rasterised";
    case Draw::Skip:
        return "not drawn";
    case Draw::Window:
        return "window, accelerated renderer";
    }
    return "";
}

// The content as built (fonts included), not the source folder.
inline std::filesystem::path builtContent() {
    return std::filesystem::path(WORDNEST_BINARY_DIR) / "content";
}

inline std::filesystem::path sourceContent() {
    return std::filesystem::path(WORDNEST_SOURCE_DIR) / "content";
}

inline EngineConfig benchConfig(Draw draw = Draw::Software, std::filesystem::path content = builtContent()) {
    EngineConfig c;
    c.headless = draw != Draw::Window;
    c.memoryPrefs = true;
    c.audioDevice = false;
    c.seed = 3;
    c.windowWidth = 540;
    c.windowHeight = 960;
    c.windowSizeGiven = true;
    c.rememberWindow = false;
    c.contentDir = std::move(content);
    c.drawEveryFrame = draw != Draw::Skip;
    return c;
}

// Whether this run may open windows (see Window above); say so and skip otherwise.
inline bool windowAllowed(benchmark::State& state, Draw draw) {
    if (draw != Draw::Window || std::getenv("WORDNEST_BENCH_WINDOW")) return true;
    state.SkipWithError("set WORDNEST_BENCH_WINDOW=1 and run under a display to measure a real window");
    return false;
}

// A started engine, or the process ends with why (a benchmark cannot go on without one).
inline std::unique_ptr<Engine> startEngine(const EngineConfig& config, Draw draw) {
    log::setEchoToStderr(false);
    auto engine = std::make_unique<Engine>(config);
    std::string why;
    if (!engine->init(&why)) {
        std::fprintf(stderr, "benchmark: the engine did not start: %s\n", why.c_str());
        std::abort();
    }
    if (draw == Draw::Discard) engine->context().renderer->setDiscardGeometry(true);
    return engine;
}

// CPU time of the calling thread: what a frame itself cost, not the time the
// machine gave other threads (networks, servers) meanwhile.
inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU time of the whole process: with a window, the GL rasteriser's own
// threads (llvmpipe) do the drawing, and their time is the frame's too.
inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace wn::bench
