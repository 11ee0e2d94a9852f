// Frame costs of the UI at the game's reference size (1080 x 1920 pixels):
// 2,000 objects (1,000 rounded letter tiles, each with a text label) laid out
// by a grid and drawn into the software renderer. The layout phase, the draw
// pass and a full frame of both are measured apart; a second screen puts the
// same tiles in a long scroll list, where most of them are clipped away.
#include "engine//platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace wn;

// Owns what a UI frame needs without the full engine. ctx holds raw pointers to the renderer, the
// caches and ui, which are members here, so they must stay alive as long as the scenes that use
// them.
struct UiWorld {
    EngineContext ctx;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<TextureCache> textures;
    UiSystem ui;
    std::unique_ptr<SceneManager> scenes;

    // Order matters: the caches are built on the renderer, ctx is filled next, and the scene
    // manager is made from it last, since loading the scene runs build() and needs everything in
    // place.
    explicit UiWorld(bool inScrollList) {
        log::setEchoToStderr(false);
        ctx.screenWidth = 1080;
        ctx.screenHeight = 1920;
        renderer = Renderer::createSoftware(1080, 1920);
        fonts = std::make_unique<FontCache>(*renderer, Platform::defaultContentDir("wordnest").string());
        textures = std::make_unique<TextureCache>(*renderer);
        ctx.renderer = renderer.get();
        ctx.fonts = fonts.get();
        ctx.textures = textures.get();
        ctx.ui = &ui;
        scenes = std::make_unique<SceneManager>(ctx);
        // The flag is captured by value because the registered builder outlives this constructor
        // call.
        scenes->registerScene("Bench", [inScrollList](Scene& s) { build(s, inScrollList); });
        scenes->loadSceneNow("Bench");
    }
    // The scenes go first, while the renderer, caches and ui they reach through ctx still exist.
    ~UiWorld() { scenes.reset(); }

    static void build(Scene& s, bool inScrollList) {
        SceneObject& root = s.createObject("Canvas", true);
        root.addComponent<Canvas>();
        SceneObject& holder = root.addChild("Grid", true);
        RectTransform& g = *holder.rectTransform();
        if (inScrollList) {
            SceneObject& view = root.addChild("Scroll", true);
            view.rectTransform()->stretchToParent();
            auto& sr = view.addComponent<ScrollRect>();
            sr.horizontal = false;
            // holder began as a child of root and moves under the scroll view; g still refers to
            // its rectangle, so the anchors below apply within the new parent.
            holder.setParent(&view, false);
            sr.setContent(&holder);
            // Anchored to the parent's top edge with a top pivot: the list takes the full width,
            // and the height set by the fitter grows downwards.
            g.anchorMin = {0, 1};
            g.anchorMax = {1, 1};
            g.pivot = {0.5f, 1};
            g.sizeDelta = {0, 0};
            holder.addComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        } else {
            g.stretchToParent();
        }
        auto& grid = holder.addComponent<GridLayoutGroup>();
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        // Twenty-five columns make 40 rows that fit the screen: 25 * 40 + 24 * 2 = 1048 wide and
        // 40 * 44 + 39 * 3 = 1877 high. Six columns make 167 rows, 1040 wide but 167 * 160 + 166 *
        // 16 = 29376 high.
        grid.constraintCount = inScrollList ? 6 : 25;
        grid.cellSize = inScrollList ? Vec2{160, 160} : Vec2{40, 44};
        grid.spacing = inScrollList ? Vec2{16, 16} : Vec2{2, 3};
        grid.childAlignment = TextAnchor::UpperCenter;
        for (int i = 0; i < 1000; ++i) {
            SceneObject& tile = holder.addChild("Tile" + std::to_string(i), true);
            Image& img = tile.addComponent<Image>();
            img.shape = Image::Shape::RoundedRect;
            img.cornerRadius = inScrollList ? 28 : 8;
            img.color = Color::rgb(0xFFF8EE);
            img.gradientBottom = Color::rgb(0xE9DCC8);
            img.shadow = Image::Shadow{{0, -4}, 8, {0, 0, 0, 0.2f}};
            SceneObject& label = tile.addChild("Letter", true);
            label.rectTransform()->stretchToParent();
            Text& t = label.addComponent<Text>();
            t.text = std::string(1, char('A' + i % 26));
            t.fontSize = inScrollList ? 90 : 30;
            t.alignment = TextAnchor::MiddleCenter;
            t.color = Color::rgb(0x5B3A29);
        }
    }

    void layout() { ui.layout(*scenes); }
    // Needs layout() to have run first, since it draws the rectangles that pass computed.
    void draw() {
        renderer->beginFrame(Color::rgb(0xF6D7A7));
        ui.draw(*scenes, *renderer);
        // Read one pixel so the renderer's queued work really happens.
        benchmark::DoNotOptimize(renderer->readPixel(540, 960));
    }
};

void BM_Layout2000(benchmark::State& state) {
    UiWorld w(false);
    // One untimed pass takes the first-time work out; nothing changes between iterations, so the
    // loop measures laying out a settled screen again.
    w.layout();
    for (auto _ : state)
        w.layout();
}
BENCHMARK(BM_Layout2000)->Unit(benchmark::kMillisecond);

void BM_Draw2000(benchmark::State& state) {
    UiWorld w(false);
    w.layout();
    w.draw(); // glyphs rasterised once, outside the timing
    for (auto _ : state)
        w.draw();
    state.counters["triangles"] = double(w.renderer->stats().triangles);
    state.counters["drawCalls"] = double(w.renderer->stats().drawCalls);
}
BENCHMARK(BM_Draw2000)->Unit(benchmark::kMillisecond);

void BM_LayoutAndDraw2000(benchmark::State& state) {
    UiWorld w(false);
    w.layout();
    w.draw();
    for (auto _ : state) {
        w.layout();
        w.draw();
    }
}
BENCHMARK(BM_LayoutAndDraw2000)->Unit(benchmark::kMillisecond);

// Nothing scrolls the list, so it rests at its top. Rows are 160 + 16 = 176 pixels apart and 1920
// / 176 is about 10.9, so 11 of the 167 rows, or 66 tiles, reach the screen.
void BM_LayoutAndDraw2000InScrollList(benchmark::State& state) {
    UiWorld w(true);
    w.layout();
    w.draw();
    for (auto _ : state) {
        w.layout();
        w.draw();
    }
    state.counters["triangles"] = double(w.renderer->stats().triangles);
}
BENCHMARK(BM_LayoutAndDraw2000InScrollList)->Unit(benchmark::kMillisecond);

} // namespace
