// A location's costs: reading its story file, building the scene with its first
// frame, and one frame of a finished room while the camera orbits (projection,
// lighting, culling and sorting of every face; the triangle counts are
// reported). The room is measured with the software rasteriser and without any
// rasterising, where what is left is the game's and the mesh drawer's own work.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/scenes/LocationScene.h"
#include "game/story/LocationFile.h"
#include "game/story/OrbitCamera.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace wn;

namespace {

const std::filesystem::path kContent = std::filesystem::path(WORDNEST_SOURCE_DIR) / "content";

std::string storyText() {
    std::ifstream in(kContent / "story" / "decor1.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Bench {
    std::unique_ptr<Engine> engine;
    explicit Bench(bool draw) {
        log::setEchoToStderr(false);
        EngineConfig c;
        c.headless = true;
        c.memoryPrefs = true;
        c.audioDevice = false;
        c.seed = 3;
        c.windowWidth = 540;
        c.windowHeight = 960;
        c.contentDir = kContent;
        c.drawEveryFrame = draw;
        engine = std::make_unique<Engine>(c);
        std::string why;
        if (!engine->init(&why)) std::abort();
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

// Arg 0: no rasterising; 1: the software rasteriser draws the first frame.
void BM_LocationBuildAndFirstFrame(benchmark::State& state) {
    Bench b(state.range(0) != 0);
    for (auto _ : state)
        b.load();
}
BENCHMARK(BM_LocationBuildAndFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame of the finished lounge while the camera orbits a little each frame.
// Arg 0: the frame's update plus the room's 3D pass into a renderer that draws
// nothing; 1: the whole frame through the software rasteriser (room and canvases).
void BM_FinishedRoomOrbitFrame(benchmark::State& state) {
    const bool raster = state.range(0) != 0;
    Bench b(raster);
    b.finishedRoom();
    b.load();
    Scene* scene = b.engine->scenes().activeScene();
    OrbitCamera* orbit = scene->findObjectOfType<OrbitCamera>();
    // The room's 3D pass as the render system makes it, through the 540 x 960
    // camera, into a renderer that has nothing to draw on.
    MeshDrawer drawer;
    Renderer nothing(nullptr);
    std::vector<MeshInstance> instances;
    DirectionalLight light;
    auto roomPass = [&] {
        Camera* cam = Camera::main(*scene);
        Camera3D view = cam->camera3D();
        view.setViewport(540, 960);
        instances.clear();
        for (MeshRenderer* m : scene->findObjectsOfType<MeshRenderer>()) {
            MeshInstance inst;
            inst.mesh = m->mesh.get();
            inst.model = m->transform().localToWorldMatrix();
            inst.color = m->color;
            inst.cutaway = m->cutaway;
            inst.outward = m->outward;
            inst.order = m->order;
            inst.unlit = m->unlit;
            instances.push_back(inst);
        }
        drawer.draw(nothing, view, instances, light);
    };
    for (auto _ : state) {
        orbit->orbitBy({6, 0});
        b.engine->step(1.0 / 60.0);
        if (!raster) roomPass();
    }
    roomPass();
    state.counters["triangles"] = double(drawer.stats().triangles);
    state.counters["drawn"] = double(drawer.stats().drawn);
}
BENCHMARK(BM_FinishedRoomOrbitFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
