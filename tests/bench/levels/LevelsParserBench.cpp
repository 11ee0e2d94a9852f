// What a level start costs the catalogue: reading, parsing and indexing the
// shipped 2,100-level catalogue, then filling one level's lists.
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/levels/LevelLists.h"
#include "game/levels/LevelsParser.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// The context holds pointers to the members below it, so a Harness must stay where it was built.
// Members are destroyed in reverse order: the scene manager goes first, while the preferences and
// resources are still there.
struct Harness {
    wn::EngineContext ctx;
    wn::MemoryPreferenceStore prefs;
    wn::Resources resources{std::filesystem::path(WORDNEST_SOURCE_DIR) / "content"};
    wn::SceneManager scenes{ctx};

    Harness() {
        wn::log::setEchoToStderr(false);
        ctx.prefs = &prefs;
        ctx.resources = &resources;
        ctx.scenes = &scenes;
    }
    // A scene whose parser becomes the live one: load, index and star totals.
    void loadParserScene() {
        scenes.registerScene("Level", [](wn::Scene& s) {
            auto& parser = s.createObject("LevelsParser").addComponent<LevelsParser>();
            parser.completLevelImage = s.createObject("Image").ref();
        });
        scenes.loadSceneNow("Level");
    }
};

// The whole Harness is built and destroyed inside the timed loop, so no iteration can reuse a
// catalogue or preferences held by an earlier one.
void BM_CreateParser(benchmark::State& state) {
    for (auto _ : state) {
        Harness h;
        h.loadParserScene();
        benchmark::DoNotOptimize(LevelsParser::levelParser->starsInWorlds.data());
    }
}
BENCHMARK(BM_CreateParser)->Unit(benchmark::kMillisecond);

void BM_SetLevelParameters(benchmark::State& state) {
    Harness h;
    h.loadParserScene();
    // Pack 6 and world 4 are the pair that the counter below asks about, so change them together.
    h.prefs.setInt("LastUnlockedPack", 6);
    h.prefs.setInt("LastUnlockedWorld", 4);
    LevelLists lists;
    for (auto _ : state) {
        LevelsParser::levelParser->SetLevelParameters(lists);
        benchmark::DoNotOptimize(lists.targetWords.data());
    }
    // The number of the world's first level, less 1, plus the world's level count gives the number
    // of its last level: a first level 81 with 20 levels would give 100.
    state.counters["levels"] =
        LevelsParser::levelParser->levelNumberOf(6, 4, 0) - 1 + LevelsParser::levelParser->levelCount(6, 4);
}
BENCHMARK(BM_SetLevelParameters)->Unit(benchmark::kMillisecond);

} // namespace
