// Frame time of a screen while the ad layer works beside it: both sandbox
// networks load creatives from the development server on their own threads
// and their events come back through the adapters' queues. Every 20 frames
// the run asks for new loads (as the policy does after each show and miss),
// so answers and events keep arriving for the whole run. The frame must cost
// the same whether the server answers at once, late, or is not there.
//
// Time is the mean frame (drawing off: the ad layer's own cost); the counter
// "max_frame_us" is the slowest single frame in wall time, "max_frame_cpu_us"
// in the main thread's CPU time, and "answers" the creatives the networks
// received during the run. BENCH_HOUSE=1 lets the house ads fetch as well.
#include "engine/app/Engine.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/PluginsIdSetter.h"
#include "game/ads/SandboxPlacementNetwork.h"
#include "game/ads/SandboxUnitNetwork.h"
#include "game/ads/UnitAdScript.h"
#include "game/remote/GameSettings.h"
#include "game/scenes/AdObjects.h"
#include "tests/bench/ads/AdBenchEngine.h"
#include "tools/devserver/DevServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using wn::devserver::DevServer;

enum class Server { Quick, Slow, None };

void adFrames(benchmark::State& state, Server kind) {
    wn::log::setEchoToStderr(false);
    DevServer server({});
    server.start();
    if (kind == Server::Slow) server.setAdLatency(400);
    const std::string base = server.baseUrl();
    if (kind == Server::None) server.stop();
    GameSettings::setOverride("adServerUrl", base);
    GameSettings::setOverride("houseAdIndexUrl",
                              std::getenv("BENCH_HOUSE") ? base + "/ads/AdsIndex.plist" : "");

    std::unique_ptr<wn::Engine> engine = wn::bench::startAdEngine(state, wn::bench::Draw::Skip, "AdsBench");
    if (!engine) return;
    engine->step(1.0 / 60);

    double slowest = 0, slowestCpu = 0;
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 20 == 0) {
            if (UnitAdScript* u = UnitAdScript::instance) {
                u->RequestInterstitial();
                u->RequestRewardBasedVideo();
            }
            if (AdsHandler* a = AdsHandler::Instance) a->InitPlacementNetwork();
        }
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = wn::bench::threadCpuSeconds();
        engine->step(1.0 / 60);
        const double cpu = wn::bench::threadCpuSeconds() - c0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds * 1e6);
        slowestCpu = std::max(slowestCpu, cpu * 1e6);
        // Room for the networks' threads and the server between frames (not timed).
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    state.counters["max_frame_us"] = slowest;
    state.counters["max_frame_cpu_us"] = slowestCpu;
    int answers = 0;
    if (PluginsIdSetter* ids = PluginsIdSetter::Instance) {
        if (auto* p = dynamic_cast<SandboxPlacementNetwork*>(ids->placement()))
            answers += p->answersReceived();
        if (auto* u = dynamic_cast<SandboxUnitNetwork*>(ids->unit())) answers += u->answersReceived();
    }
    state.counters["answers"] = answers;
    state.SetLabel(kind == Server::Quick  ? "ad server answers at once"
                   : kind == Server::Slow ? "every answer 400 ms late"
                                          : "no ad server");
    engine->shutdown();
}

} // namespace

BENCHMARK_CAPTURE(adFrames, quick, Server::Quick)
    ->UseManualTime()
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(adFrames, slow, Server::Slow)
    ->UseManualTime()
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(adFrames, none, Server::None)
    ->UseManualTime()
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);
