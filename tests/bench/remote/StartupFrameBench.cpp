// Frame time while the remote configuration starts up. The chain waits on the
// network beside play, so a frame must cost the same whether the server answers
// at once, answers every request 5 s late, or is not there at all.
//
// Each benchmark runs the same number of frames from the controller's first
// start, about a millisecond apart (the gap waits for network answers and is
// not timed), so the run spans the chain's real course: with the slow server
// every request is still pending at the end. Time is the mean frame;
// "max_frame_us" is the slowest single frame of the run.
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "tests/game/remote/RemoteHarness.h"
#include "tools/devserver/DevServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using remote_test::GameRun;
using wn::devserver::DevServer;

constexpr int framesPerRun = 1500;

enum class Server { Slow, Quick, None };

void startupFrames(benchmark::State& state, Server kind) {
    wn::log::setEchoToStderr(false);
    DevServer::Options o;
    o.root = WORDNEST_SOURCE_DIR "/content/remote";
    DevServer server(o);
    server.start();
    if (kind == Server::Slow) server.addFault("*=delay:5000");
    std::string base = server.baseUrl();
    if (kind == Server::None) server.stop(); // the port is closed: every request is refused

    wn::MemoryPreferenceStore prefs;
    GameRun run(prefs);
    run.startController([&](PlistORBControler& c) {
        c.serverUrl1 = base + "/index.plist";
        c.ipLookupEndpoint = base;
        c.feedbackFormUrl = base + "/feedback.html";
    });

    double slowest = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run.frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds * 1e6);
        run.http.waitForCompletion(std::chrono::milliseconds(1));
    }
    state.counters["max_frame_us"] = slowest;
    auto* c = PlistORBControler::instance;
    state.counters["chain_done"] = c && c->outcome() != PlistORBControler::Outcome::Running ? 1 : 0;
    state.SetLabel(kind == Server::Slow    ? "every answer 5 s late"
                   : kind == Server::Quick ? "served at once"
                                           : "no server");
}

void BM_StartupFrame_SlowServer(benchmark::State& s) {
    startupFrames(s, Server::Slow);
}
void BM_StartupFrame_QuickServer(benchmark::State& s) {
    startupFrames(s, Server::Quick);
}
void BM_StartupFrame_NoServer(benchmark::State& s) {
    startupFrames(s, Server::None);
}

BENCHMARK(BM_StartupFrame_SlowServer)
    ->Iterations(framesPerRun)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupFrame_QuickServer)
    ->Iterations(framesPerRun)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupFrame_NoServer)->Iterations(framesPerRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
