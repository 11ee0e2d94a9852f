// What the network costs the frame: HttpClient::poll() is the only HTTP call the
// main loop makes, so its time with nothing pending and with 50 requests stuck
// on a server that answers after 5 s is all a frame ever pays while waiting.
#include "engine/net/HttpClient.h"

#include "tests/engine/net/LoopbackServer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PollNothingPending(benchmark::State& state) {
    wn::HttpClient client;
    for (auto _ : state)
        client.poll();
    state.counters["pending"] = double(client.pending());
}
BENCHMARK(BM_PollNothingPending);

void BM_PollFiftyPendingOnSlowServer(benchmark::State& state) {
    wn::test::LoopbackServer server;
    wn::HttpClient client;
    std::vector<std::shared_ptr<wn::HttpRequest>> requests;
    for (int i = 0; i < 50; ++i)
        requests.push_back(client.get(server.url("/slow/5000")));
    // Measure only once every request sits on the server, so the worker is idle-waiting.
    if (!server.waitHeld(50)) {
        state.SkipWithError("the loopback server never held all 50 requests");
        return;
    }
    for (auto _ : state)
        client.poll();
    state.counters["pending"] = double(client.pending());
    // Tear-down: the client cancels at once, the server lets its handlers go.
}
BENCHMARK(BM_PollFiftyPendingOnSlowServer);

} // namespace
