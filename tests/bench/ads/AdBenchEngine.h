#pragma once
// The ad benchmarks' engine: the shared bench engine with the network taken as
// reachable and a scene of the ad layer's objects only, loaded.
#include "engine/app/Engine.h"
#include "engine/net/Reachability.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/AdObjects.h"
#include "tests/bench/support/BenchEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace wn::bench {

// Null, with the benchmark skipped and why, when the engine does not start.
inline std::unique_ptr<Engine> startAdEngine(benchmark::State& state, Draw draw, const std::string& scene) {
    log::setEchoToStderr(false);
    auto engine = std::make_unique<Engine>(benchConfig(draw));
    std::string why;
    if (!engine->init(&why)) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    engine->context().reachability->setOverride(true);
    engine->scenes().registerScene(scene, [](Scene& s) { AdObjects::build(s); });
    engine->scenes().loadSceneNow(scene, &why);
    return engine;
}

} // namespace wn::bench
