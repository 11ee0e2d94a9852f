// Frame costs of the software renderer at the game's reference size (1080 x 1920):
// the drawing the UI asks of it (panels, labels), the room pass and particles.
#include "engine//platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontCache.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/TextPainter.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace wn;

// Spreads panels over the screen by fixed arithmetic, so each run draws the same picture. For i =
// 10, x is 970 % 960 = 10 and y is 610. The moduli keep the whole 120 x 80 rectangle on the 1080 x
// 1920 target: x ends at 1079 at most and y at 1879. A change of panel size needs new moduli.
PanelStyle panelAt(int i) {
    PanelStyle p;
    float x = float((i * 97) % 960), y = float((i * 61) % 1800);
    p.rect = {x, y, 120, 80};
    p.cornerRadius = 18;
    p.fill = Color::rgb(0xFFF3E0);
    p.bottomFill = Color::rgb(0xF5D7B0);
    p.border = PanelBorder{Color::rgb(0xE2A65B), 3};
    p.shadow = PanelShadow{{0, 6}, 12, Color{0, 0, 0, 0.25f}};
    return p;
}

void BM_PanelGeometry2000(benchmark::State& state) {
    ShapeBuilder b;
    for (auto _ : state) {
        int tris = 0;
        for (int i = 0; i < 2000; ++i) {
            // The builder is shared by the panels, and clearing it first makes indices() hold one
            // panel's triangles; otherwise tris would add up ever longer lists.
            b.clear();
            b.panel(panelAt(i));
            tris += int(b.indices().size() / 3);
        }
        benchmark::DoNotOptimize(tris);
    }
}
BENCHMARK(BM_PanelGeometry2000)->Unit(benchmark::kMillisecond);

void BM_Panels2000(benchmark::State& state) {
    log::setEchoToStderr(false);
    auto r = Renderer::createSoftware(1080, 1920);
    for (auto _ : state) {
        r->beginFrame(Color::rgb(0xF6E7D2));
        for (int i = 0; i < 2000; ++i)
            r->drawRoundedRect(panelAt(i));
        // Reading a pixel back makes the renderer carry out its queued drawing inside the timed
        // loop.
        benchmark::DoNotOptimize(r->readPixel(10, 10));
    }
    state.counters["triangles"] = r->stats().triangles;
}
BENCHMARK(BM_Panels2000)->Unit(benchmark::kMillisecond);

void BM_TextLabels300(benchmark::State& state) {
    log::setEchoToStderr(false);
    auto r = Renderer::createSoftware(1080, 1920);
    FontCache fonts(*r, Platform::defaultContentDir("wordnest").string());
    Font* font = fonts.get("Quicksand-Bold", 36);
    if (!font) {
        // SkipWithError only marks the run as failed, so the return is needed to keep the null
        // font from being dereferenced below.
        state.SkipWithError("fonts missing: build the wordnest_content target");
        return;
    }
    std::vector<std::string> labels;
    for (int i = 0; i < 300; ++i)
        labels.push_back("Level " + std::to_string(i + 1) + " - Cosy Lounge");
    TextEffect shadow;
    shadow.shadow = TextShadow{};
    for (auto _ : state) {
        r->beginFrame(Color::rgb(0xF6E7D2));
        for (int i = 0; i < 300; ++i) {
            // Three columns centred at x = 180, 540 and 900, with a row every 19 pixels: label 299
            // lands at x = 900, y = 99 * 19 = 1881.
            Vec2 at{float((i % 3) * 360 + 180), float((i / 3) * 19)};
            TextPainter::draw(*r, *font, labels[size_t(i)], at, Color::rgb(0x6B4A2E),
                              {HAlign::Center, VAlign::Top}, shadow);
        }
        benchmark::DoNotOptimize(r->readPixel(10, 10));
    }
    state.counters["glyphs_rasterised"] = font->rasterisedCount();
}
BENCHMARK(BM_TextLabels300)->Unit(benchmark::kMillisecond);

void BM_WrappedLayout300(benchmark::State& state) {
    log::setEchoToStderr(false);
    // Nothing is drawn here; the small renderer exists because FontCache must be built on one.
    auto r = Renderer::createSoftware(64, 64);
    FontCache fonts(*r, Platform::defaultContentDir("wordnest").string());
    Font* font = fonts.get("Quicksand-Regular", 30);
    if (!font) {
        state.SkipWithError("fonts missing: build the wordnest_content target");
        return;
    }
    const std::string text =
        "Pay the keys to reveal the new sofa, then pick the colour that suits the lounge best.";
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            TextBlock b = TextLayout::layout(*font, text, {0, 0, 600, 400}, {HAlign::Center, VAlign::Middle});
            benchmark::DoNotOptimize(b.lines.size());
        }
    }
}
BENCHMARK(BM_WrappedLayout300)->Unit(benchmark::kMillisecond);

void BM_RoomMeshes(benchmark::State& state) {
    auto r = Renderer::createSoftware(1080, 1920);
    Mesh box = Mesh::box({1, 1, 1}, Color::rgb(0x5C8DC9));
    Mesh cyl = Mesh::cylinder(0.4f, 1, 16, Color::rgb(0xE0B07A));
    Mesh floor = Mesh::box({12, 0.2f, 12}, Color::rgb(0xB98A5E));
    // The instances keep pointers to box, cyl and floor, so those meshes must outlive the list.
    std::vector<MeshInstance> list;
    MeshInstance f{&floor, Mat4::translate({0, -0.1f, 0})};
    f.order = -1;
    list.push_back(f);
    int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        // Places props on a 10 x 10 grid one unit apart, from -4.5 to 4.5. With 200 props the
        // second hundred lands on the first: i = 100 shares the spot of i = 0 and differs only in
        // its turn.
        Vec3 at{float(i % 10) - 4.5f, 0.5f, float(i / 10 % 10) - 4.5f};
        list.push_back({i % 2 ? &box : &cyl,
                        Mat4::trs(at, Quat::axisAngle({0, 1, 0}, float(i * 17)), {0.6f, 0.8f, 0.6f})});
    }
    Camera3D cam;
    cam.position = {-9, 10, -12};
    cam.rotation = Quat::lookRotation(Vec3{0, 0, 0} - cam.position);
    cam.fieldOfView = 45;
    cam.setViewport(1080, 1920);
    MeshDrawer drawer;
    for (auto _ : state) {
        r->beginFrame(Color::rgb(0xBFE3F5));
        drawer.draw(*r, cam, list);
        benchmark::DoNotOptimize(r->readPixel(10, 10));
    }
    state.counters["drawn_triangles"] = drawer.stats().drawn;
}
BENCHMARK(BM_RoomMeshes)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ParticleStep(benchmark::State& state) {
    ParticleSettings s;
    s.rate = 400;
    s.lifetimeMin = 1;
    s.lifetimeMax = 3;
    s.gravity = {0, -3};
    s.maxParticles = 2000;
    ParticleEmitter e(s, 99);
    e.play();
    // Five simulated seconds of warm-up outlast the longest lifetime of 3 s, so births and deaths
    // have settled before timing. At 400 a second, even a 3 s life for each particle would mean
    // 1,200 alive, below the cap of 2,000.
    for (int i = 0; i < 300; ++i)
        e.step(1.0f / 60);
    for (auto _ : state) {
        e.step(1.0f / 60);
        benchmark::DoNotOptimize(e.particles().size());
    }
    state.counters["particles"] = double(e.particles().size());
}
BENCHMARK(BM_ParticleStep);

} // namespace
