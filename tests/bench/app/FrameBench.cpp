// One frame of the engine over 2,000 scene objects: update, layout and drawing
// into the software renderer, as the headless runs do.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace wn;

namespace {

// Every tile breathes a little, so every frame has real update work.
struct Bob : Component {
    float phase = 0;
    void update() override {
        // The phase counts seconds from the tile's starting value, so the motion follows the step
        // length and not the number of frames.
        phase += time().deltaTime;
        // The scale swings between 0.98 and 1.02 and repeats about every 2.1 s (2π / 3), so a
        // tile's transform keeps changing while the frames are timed.
        transform().setLocalScale(1.0f + 0.02f * std::sin(phase * 3.0f));
    }
};

// Builds one canvas with one board, then two objects per tile, the tile and its letter: 1,000
// tiles make the 2,000 objects, with canvas and board on top.
void buildTiles(Scene& s, int tiles, bool grid) {
    SceneObject& c = s.createObject("Canvas", true);
    c.addComponent<Canvas>();
    SceneObject& board = c.addChild("Board", true);
    board.rectTransform()->stretchToParent();
    if (grid) {
        auto& g = board.addComponent<GridLayoutGroup>();
        // Cell plus spacing gives a pitch of 44, the same as the hand-placed positions below, so
        // both layouts are equally dense.
        g.cellSize = {40, 40};
        g.spacing = {4, 4};
    }
    for (int i = 0; i < tiles; ++i) {
        SceneObject& t = board.addChild("Tile" + std::to_string(i), true);
        RectTransform* rt = t.rectTransform();
        rt->sizeDelta = {40, 40};
        // Places 24 columns 44 units apart, centred on x = 0 (-506 to 506). Tile 25 is column 1,
        // row 1, so it sits at (-462, -856); tile 999 falls in row 41, at y = 904.
        rt->anchoredPosition = {float((i % 24) * 44 - 506), float((i / 24) * 44 - 900)};
        Image& img = t.addComponent<Image>();
        img.shape = Image::Shape::RoundedRect;
        img.cornerRadius = 10;
        img.color = Color::rgb(0xfff6e8);
        // A different starting phase per tile keeps the tiles out of step with each other.
        t.addComponent<Bob>().phase = float(i);
        SceneObject& l = t.addChild("Letter", true);
        l.rectTransform()->stretchToParent();
        Text& txt = l.addComponent<Text>();
        txt.text = std::string(1, char('A' + i % 26));
        txt.fontSize = 28;
        txt.color = Color::rgb(0x3a2e3f);
        txt.alignment = TextAnchor::MiddleCenter;
    }
}

// Shared body of the four benchmarks: starts a headless engine, loads the tile scene and times
// fixed steps of 1/60 s. Preferences stay in memory, so a run leaves no stored settings behind.
void frame(benchmark::State& state, int width, int height, bool grid, bool draw = true) {
    log::setEchoToStderr(false);
    EngineConfig cfg;
    cfg.headless = true;
    cfg.memoryPrefs = true;
    cfg.audioDevice = false;
    cfg.windowWidth = width;
    cfg.windowHeight = height;
    cfg.drawEveryFrame = draw;
    Engine engine(cfg);
    if (!engine.init(nullptr)) {
        state.SkipWithError("engine did not start");
        return;
    }
    engine.scenes().registerScene("Bench", [grid](Scene& s) { buildTiles(s, 1000, grid); }); // 2,000 objects
    engine.scenes().loadSceneNow("Bench");
    // One step outside the timing, so the work of the scene's first frame does not count in the
    // mean.
    engine.step(1.0 / 60);
    for (auto _ : state)
        engine.step(1.0 / 60);
    state.counters["objects"] = double(engine.scenes().activeScene()->objectCount());
}

void BM_Frame2000Objects_540x960(benchmark::State& s) {
    frame(s, 540, 960, false);
}
void BM_Frame2000Objects_1080x1920(benchmark::State& s) {
    frame(s, 1080, 1920, false);
}
void BM_Frame2000Objects_Grid_540x960(benchmark::State& s) {
    frame(s, 540, 960, true);
}
// The engine's own share: update, routines, animators and layout, without the rasteriser.
void BM_Frame2000Objects_NoDraw(benchmark::State& s) {
    // Same size and layout as the plain 540x960 run, with only drawing turned off, so the
    // difference between the two results is roughly the price of drawing.
    frame(s, 540, 960, false, false);
}

} // namespace

BENCHMARK(BM_Frame2000Objects_540x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2000Objects_1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2000Objects_Grid_540x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2000Objects_NoDraw)->Unit(benchmark::kMillisecond);
