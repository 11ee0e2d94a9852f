// A location's costs: reading its story file, building the scene with its first
// frame, and one frame of a finished room while the camera orbits (projection,
// lighting, culling and sorting of every face; the triangle counts are
// reported). The frames draw with the game's fonts and are measured in the ways
// of bench::Draw: through the software rasteriser, built and converted but not
// rasterised (the game's, the mesh drawer's and the renderer's own work), not
// drawn, and in a real window.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/scenes/LocationScene.h"
#include "game/story/LocationFile.h"
#include "game/story/OrbitCamera.h"
#include "tests/bench/support/BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace wn;

namespace {

using wn::bench::Draw;

std::string storyText() {
    std::ifstream in(bench::sourceContent() / "story" / "decor1.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Bench {
    std::unique_ptr<Engine> engine;
    explicit Bench(Draw draw) {
        engine = bench::startEngine(bench::benchConfig(draw), draw);
        LocationScene::registerAll(*engine);
    }
    void finishedRoom() {
        PreferenceStore& p = engine->prefs();
        p.setString("once_in_life", "sds");
        p.setString("cleanOncedecor1", "sds");
        for (int l = 1; l <= 14; ++l)
            p.setString("1" + std::to_string(l) + "decor1", "true");
        p.setString("1decor1", "end");
    }
    void load() {
        std::string why;
        if (!engine->scenes().loadSceneNow("decor1", &why)) std::abort();
        engine->step(1.0 / 60.0);
    }
};

void BM_StoryFileParseAndCheck(benchmark::State& state) {
    std::string text = storyText();
    for (auto _ : state) {
        std::string fault;
        auto d = LocationFile::parse(text, "story/decor1.json", fault);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_StoryFileParseAndCheck)->Unit(benchmark::kMillisecond);

// Arg: how the first frame is drawn (bench::Draw: 0 software, 1 built, not rasterised, 2 not drawn).
void BM_LocationBuildAndFirstFrame(benchmark::State& state) {
    const Draw draw = Draw(state.range(0));
    Bench b(draw);
    for (auto _ : state)
        b.load();
    state.SetLabel(bench::drawName(draw));
}
BENCHMARK(BM_LocationBuildAndFirstFrame)
    ->Arg(int(Draw::Software))
    ->Arg(int(Draw::Discard))
    ->Arg(int(Draw::Skip))
    ->Unit(benchmark::kMillisecond);

// One frame of the finished lounge, the whole frame (room and canvases) drawn
// as bench::Draw says. Args: how it is drawn; whether the room is kept in a
// texture between frames (1) or drawn whole every frame (0); whether the camera
// orbits a little each frame (1) or stands still while the clouds turn (0).
// "cpu_ms" is the frame's CPU time in the whole process (a window's GL
// rasteriser has threads of its own); "layer_redraws" the frames that drew the
// kept room again.
void BM_FinishedRoomFrame(benchmark::State& state) {
    const Draw draw = Draw(state.range(0));
    const bool keep = state.range(1) != 0, orbits = state.range(2) != 0;
    if (!bench::windowAllowed(state, draw)) return;
    Bench b(draw);
    b.engine->renderer().setLayerCaching(keep);
    b.finishedRoom();
    b.load();
    Scene* scene = b.engine->scenes().activeScene();
    OrbitCamera* orbit = scene->findObjectOfType<OrbitCamera>();
    // The people breathe, which is the room moving; the still room is without them.
    if (!orbits)
        if (SceneObject* people = scene->findPath("People")) people->setActive(false);
    for (int i = 0; i < 30; ++i)
        b.engine->step(1.0 / 60.0);
    const int redrawsBefore = b.engine->renderer().layerRedraws();
    double cpu = 0;
    for (auto _ : state) {
        if (orbits) orbit->orbitBy({6, 0});
        const double c0 = bench::processCpuSeconds();
        b.engine->step(1.0 / 60.0);
        cpu += bench::processCpuSeconds() - c0;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
    state.counters["triangles"] = double(b.engine->renderer().stats().triangles);
    state.counters["layer_redraws"] = double(b.engine->renderer().layerRedraws() - redrawsBefore);
    // The room's own share, from one pass of its meshes as the render system makes it.
    MeshDrawer drawer;
    Renderer nothing(nullptr);
    std::vector<MeshInstance> instances;
    Camera3D view = Camera::main(*scene)->camera3D();
    view.setViewport(540, 960);
    for (MeshRenderer* m : scene->findObjectsOfType<MeshRenderer>())
        instances.push_back(RenderSystem::instanceOf(*m));
    drawer.draw(nothing, view, instances);
    state.counters["room_triangles"] = double(drawer.stats().triangles);
    state.counters["room_drawn"] = double(drawer.stats().drawn);
    state.SetLabel(std::string(bench::drawName(draw)) + (keep ? ", room kept" : ", all drawn") +
                   (orbits ? ", orbiting" : ", still"));
}
BENCHMARK(BM_FinishedRoomFrame)
    ->Args({int(Draw::Software), 1, 1})
    ->Args({int(Draw::Software), 0, 1})
    ->Args({int(Draw::Software), 1, 0})
    ->Args({int(Draw::Software), 0, 0})
    ->Args({int(Draw::Discard), 1, 1})
    ->Args({int(Draw::Skip), 0, 1})
    ->Args({int(Draw::Window), 1, 1})
    ->Args({int(Draw::Window), 0, 1})
    ->Args({int(Draw::Window), 1, 0})
    ->Args({int(Draw::Window), 0, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
