#pragma once
// A headless UI world for tests: one scene with a canvas, the UI system, the
// input path the app uses, and (for pixel checks) a software renderer with the
// shipped fonts.
#include "engine//input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace wn::test {

class UiFixture : public ::testing::Test {
  protected:
    // The screen in pixels; small by default so pixel checks stay cheap (scale 0.1).
    void openScreen(int w = 108, int h = 192, bool withRenderer = false) {
        log::setEchoToStderr(false);
        ctx.screenWidth = w;
        ctx.screenHeight = h;
        ctx.ui = &ui;
        ctx.input = &input;
        if (withRenderer) {
            renderer = Renderer::createSoftware(w, h);
            ASSERT_NE(renderer, nullptr);
            ctx.renderer = renderer.get();
            fonts = std::make_unique<FontCache>(*renderer, Platform::defaultContentDir("wordnest").string());
            textures = std::make_unique<TextureCache>(*renderer);
            ctx.fonts = fonts.get();
            ctx.textures = textures.get();
        }
        scenes.registerScene("Test", [this](Scene& s) {
            root = &s.createObject("Canvas", true);
            canvas = &root->addComponent<Canvas>();
        });
        ASSERT_TRUE(scenes.loadSceneNow("Test"));
        ui.layout(scenes);
    }
    Scene& scene() { return *scenes.activeScene(); }

    // A UI child with its rectangle at anchoredPosition / size under the given
    // parent, anchored and pivoted at the parent's centre.
    SceneObject& box(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
        SceneObject& o = parent.addChild(name, true);
        o.rectTransform()->anchoredPosition = pos;
        o.rectTransform()->sizeDelta = size;
        return o;
    }
    Image& solid(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, Color c) {
        Image& img = box(parent, name, pos, size).addComponent<Image>();
        img.color = c;
        return img;
    }

    // One frame the way the app runs it.
    void frame(float dt = 1.0f / 60) {
        ctx.time.frameCount++;
        ctx.time.deltaTime = ctx.time.unscaledDeltaTime = dt;
        ctx.time.time += dt;
        ctx.time.unscaledTime += dt;
        ctx.clock.frame = ctx.time.frameCount;
        ctx.clock.gameTime = ctx.time.time;
        ctx.clock.realTime = ctx.time.unscaledTime;
        input.beginFrame();
        ui.processPointer(scenes, input);
        scenes.forEachScene([](Scene& s) { s.runUpdate(); });
        scenes.forEachScene([](Scene& s) { s.runRoutines(); });
        scenes.forEachScene([](Scene& s) { s.runLateUpdate(); });
        ui.layout(scenes);
        if (renderer) {
            renderer->beginFrame(kBackdrop);
            ui.draw(scenes, *renderer);
        }
        scenes.forEachScene([](Scene& s) { s.runEndOfFrame(); });
        scenes.forEachScene([](Scene& s) { s.processDestroys(); });
        scenes.applyPendingSwitch();
    }

    // Pointer gestures in reference/canvas units (y up), through the real input path.
    Vec2 px(Vec2 canvasPoint) const { return canvas->canvasToScreen(canvasPoint); }
    void tap(Vec2 at) {
        input.pointerMoveTo(px(at));
        input.pointerDownAt(px(at));
        frame();
        input.pointerUpAt(px(at));
        frame();
    }
    void press(Vec2 at) {
        input.pointerMoveTo(px(at));
        input.pointerDownAt(px(at));
        frame();
    }
    void moveTo(Vec2 at) {
        input.pointerMoveTo(px(at));
        frame();
    }
    void release(Vec2 at) {
        input.pointerUpAt(px(at));
        frame();
    }
    // Pixel of the renderer (y down from the top) at a canvas point.
    Color pixelAt(Vec2 canvasPoint) {
        Vec2 p = px(canvasPoint);
        return renderer->readPixel(int(p.x), renderer->height() - 1 - int(p.y));
    }

    static constexpr Color kBackdrop{0.1f, 0.1f, 0.1f, 1};

    // Declared so that the scenes go first, then the caches, then the renderer.
    EngineContext ctx;
    Input input;
    UiSystem ui;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<TextureCache> textures;
    SceneManager scenes{ctx};
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

inline ::testing::AssertionResult colorNear(Color actual, Color expected, float tol = 0.06f) {
    float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                        std::fabs(actual.b - expected.b)});
    if (d <= tol) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") expected (" << expected.r << ", "
      << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionFailure() << s.str();
}

} // namespace wn::test
