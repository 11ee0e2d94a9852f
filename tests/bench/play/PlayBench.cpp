// The word level's costs, on the shipped story catalogue's first seven-letter
// level with the game's fonts: building the "Level" scene with its first frame,
// and one frame of a drag across the circle with the trail drawn, with the
// still part of the screen kept between frames and without.
//
// Counters: "cpu_ms" is the frame's CPU time in the whole process (with a
// window, the GL rasteriser's threads draw), "triangles" what reached the
// rasteriser in the last frame, "layer_redraws" how often the kept layer was
// drawn again during the timed frames.
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/play/GameplayManager.h"
#include "game/play/LineRenderer.h"
#include "game/play/OfferedLetter.h"
#include "game/scenes/LevelScene.h"
#include "tests/bench/support/BenchEngine.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace wn;
using wn::bench::Draw;

namespace {

// The address (pack, world, level) of the first level with this many letters
// in the shipped story catalogue.
struct LevelAddress {
    int pack = -1, world = -1, level = -1;
};
LevelAddress firstLevelWithLetters(size_t letters) {
    pugi::xml_document doc;
    if (!doc.load_file((bench::builtContent() / "levels" / "WordSearch.xml").c_str())) return {};
    int p = 0;
    for (pugi::xml_node pack : doc.child("xml").children("category")) {
        int w = 0;
        for (pugi::xml_node world : pack.children("world")) {
            int l = 0;
            for (pugi::xml_node level : world.children("level")) {
                std::string list = level.child_value("letters");
                if (size_t(std::count(list.begin(), list.end(), ',')) + 1 == letters) return {p, w, l};
                ++l;
            }
            ++w;
        }
        ++p;
    }
    return {};
}

struct LevelBench {
    Draw draw;
    std::unique_ptr<Engine> engine;

    LevelBench(Draw d, bool keepLayer) : draw(d) {
        engine = bench::startEngine(bench::benchConfig(d), d);
        engine->renderer().setLayerCaching(keepLayer);
        engine->scenes().registerScene(LevelScene::kName, LevelScene::build);
        PreferenceStore& prefs = engine->prefs();
        prefs.setString("tutpopupShown", "true");
        LevelAddress at = firstLevelWithLetters(7);
        if (at.level < 0) std::abort();
        prefs.setInt("LastUnlockedPack", at.pack);
        prefs.setInt("LastUnlockedWorld", at.world);
        prefs.setInt("LastUnlockedLevel", at.level);
    }
    void load() {
        GameplayManager::gameFinished = false;
        std::string why;
        if (!engine->scenes().loadSceneNow(LevelScene::kName, &why)) std::abort();
        engine->step(1.0 / 60.0);
    }
};

// Arg 0: the software rasteriser; 1: built, not rasterised; 2: not drawn.
void BM_LevelSceneBuildAndFirstFrame(benchmark::State& state) {
    const Draw draw = Draw(state.range(0));
    LevelBench b(draw, true);
    for (auto _ : state)
        b.load();
    state.SetLabel(bench::drawName(draw));
}

// Args: how the frame is drawn (see bench::Draw), and whether the still part
// is kept (1) or drawn every frame (0).
void BM_LevelFrameDuringDrag7Letters(benchmark::State& state) {
    const Draw draw = Draw(state.range(0));
    const bool keep = state.range(1) != 0;
    if (!bench::windowAllowed(state, draw)) return;
    LevelBench b(draw, keep);
    b.load();
    for (int i = 0; i < 10; ++i)
        b.engine->step(1.0 / 60.0);
    std::vector<OfferedLetter*> letters =
        GameplayManager::gameplayManager->offeredLettersHolder->getComponentsInChildren<OfferedLetter>();
    std::vector<Vec2> points;
    for (OfferedLetter* l : letters) {
        Vec2 p;
        b.engine->ui().objectScreenCenter(l->object(), p);
        points.push_back(p);
    }
    Input& in = b.engine->input();
    in.pointerMoveTo(points[0]);
    in.pointerDownAt(points[0]);
    b.engine->step(1.0 / 60.0);
    for (size_t i = 1; i < points.size(); ++i)
        for (int k = 1; k <= 4; ++k) {
            in.pointerMoveTo(Vec2::lerp(points[i - 1], points[i], float(k) / 4));
            b.engine->step(1.0 / 60.0);
        }
    // Every letter selected, the finger wandering near the last one.
    LineRenderer* line = b.engine->scenes().activeScene()->findObjectOfType<LineRenderer>();
    const int redrawsBefore = b.engine->renderer().layerRedraws();
    float t = 0;
    double cpu = 0;
    for (auto _ : state) {
        t += 0.1f;
        in.pointerMoveTo(points.back() + Vec2{std::cos(t) * 40, std::sin(t) * 40});
        const double c0 = bench::processCpuSeconds();
        b.engine->step(1.0 / 60.0);
        cpu += bench::processCpuSeconds() - c0;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
    state.counters["trail_vertices"] = double(line ? line->positionCount() : 0);
    state.counters["triangles"] = double(b.engine->renderer().stats().triangles);
    state.counters["draw_calls"] = double(b.engine->renderer().stats().drawCalls);
    state.counters["layer_redraws"] = double(b.engine->renderer().layerRedraws() - redrawsBefore);
    state.SetLabel(std::string(bench::drawName(draw)) + (keep ? ", still part kept" : ", all drawn"));
    in.pointerUpAt(points.back());
    b.engine->step(1.0 / 60.0);
}

// The floor of a frame in the same engine and window: a scene that only clears
// the screen (to a colour that changes, so every frame is shown), as the drag
// frames above are measured. Arg: how it is drawn (bench::Draw).
void BM_FloorFrameClearOnly(benchmark::State& state) {
    const Draw draw = Draw(state.range(0));
    if (!bench::windowAllowed(state, draw)) return;
    auto engine = bench::startEngine(bench::benchConfig(draw), draw);
    engine->scenes().registerScene("Floor",
                                   [](Scene& s) { s.createObject("Camera").addComponent<Camera>(); });
    std::string why;
    if (!engine->scenes().loadSceneNow("Floor", &why)) std::abort();
    Camera* cam = engine->scenes().activeScene()->findObjectOfType<Camera>();
    engine->step(1.0 / 60.0);
    double cpu = 0;
    int k = 0;
    for (auto _ : state) {
        cam->clearColor = (++k % 2) ? Color::rgb(0x2b2436) : Color::rgb(0x2b2437);
        const double c0 = bench::processCpuSeconds();
        engine->step(1.0 / 60.0);
        cpu += bench::processCpuSeconds() - c0;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
    state.SetLabel(bench::drawName(draw));
}

} // namespace

BENCHMARK(BM_FloorFrameClearOnly)
    ->Arg(int(Draw::Software))
    ->Arg(int(Draw::Window))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSceneBuildAndFirstFrame)
    ->Arg(int(Draw::Software))
    ->Arg(int(Draw::Discard))
    ->Arg(int(Draw::Skip))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameDuringDrag7Letters)
    ->Args({int(Draw::Software), 1})
    ->Args({int(Draw::Software), 0})
    ->Args({int(Draw::Discard), 1})
    ->Args({int(Draw::Discard), 0})
    ->Args({int(Draw::Skip), 0})
    ->Args({int(Draw::Window), 1})
    ->Args({int(Draw::Window), 0})
    ->Unit(benchmark::kMicrosecond);
