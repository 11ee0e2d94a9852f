// The kept layer: frames whose first part is unchanged copy it from a texture
// instead of drawing it again, and must show exactly what drawing it would.
#include "PixelTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <vector>

namespace wn {
namespace {

using test::kBackground;

// What one frame shows: a still part (panels with shadows, a clipped panel, a
// picture) that ends at the kept layer, and a moving trail drawn over it.
struct Frame {
    Color panel = Color::rgb(0xf3dfc4, 0.9f);
    float trailX = 10;
    bool endsLayer = true;      // false: a screen without a kept layer
    bool clipOverLayer = false; // a clip pushed before the layer ends and kept for the trail
};

class CachedLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        cached = test::makeRenderer(96, 80);
        direct = test::makeRenderer(96, 80);
        ASSERT_TRUE(cached && direct);
        ASSERT_TRUE(cached->layerCaching()) << "the software renderer draws into textures";
        direct->setLayerCaching(false);
        std::vector<unsigned char> rgba(8 * 8 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = static_cast<unsigned char>(i * 3);
            rgba[i + 1] = 200;
            rgba[i + 2] = static_cast<unsigned char>(255 - i);
            rgba[i + 3] = static_cast<unsigned char>(100 + i / 4);
        }
        pictureCached = Texture::fromRgba(cached->sdl(), rgba.data(), 8, 8, "test picture");
        pictureDirect = Texture::fromRgba(direct->sdl(), rgba.data(), 8, 8, "test picture");
    }
    void TearDown() override { log::setEchoToStderr(true); }

    // Returns the triangles rasterised before the layer ends.
    static int draw(Renderer& r, const Texture& picture, const Frame& f) {
        r.beginFrame(kBackground);
        PanelStyle board;
        board.rect = {6, 6, 60, 40};
        board.cornerRadius = 12;
        board.fill = f.panel;
        board.bottomFill = Color::rgb(0xfff6e8, 0.8f);
        board.border = PanelBorder{Color::rgb(0xffffff, 0.6f), 3};
        board.shadow = PanelShadow{{0, 4}, 6, Color{0.2f, 0.05f, 0.1f, 0.35f}};
        r.drawRoundedRect(board);
        r.pushClip({50, 30, 30, 30});
        r.drawCircle({62, 52}, 20, Color::rgb(0x3aa39b, 0.7f));
        r.popClip();
        r.drawTexture(picture, {}, Rect{70, 8, 16, 16}, 20);
        if (f.clipOverLayer) r.pushClip({0, 20, 96, 40});
        const int still = r.stats().triangles;
        if (f.endsLayer) r.endCachedLayer();
        const Vec2 trail[] = {{f.trailX, 70}, {f.trailX + 30, 20}, {f.trailX + 60, 60}};
        r.drawPolyline(trail, 9, Color::rgb(0x3aa39b, 0.85f));
        if (f.clipOverLayer) r.popClip();
        return still;
    }

    // Draws the frame on both renderers and expects the very same pixels.
    void expectSame(const Frame& f, const std::string& what) {
        draw(*cached, pictureCached, f);
        draw(*direct, pictureDirect, f);
        EXPECT_EQ(cached->readPixels(), direct->readPixels()) << what;
    }

    std::unique_ptr<Renderer> cached, direct;
    Texture pictureCached, pictureDirect;
};

TEST_F(CachedLayerTest, FramesShowWhatDrawingThemWholeShowsAndRedrawTheLayerOnlyWhenItChanges) {
    // How a frame's kept part came to the screen.
    enum class Way { Direct, Passed, Kept, Reused };
    struct Step {
        const char* what;
        Frame frame;
        Way way;
    };
    const Color other = Color::rgb(0xd27a86, 0.9f);
    const Step steps[] = {
        {"the first frame draws directly", {}, Way::Direct},
        {"the next one is new to the renderer: drawn directly", {.trailX = 14}, Way::Passed},
        {"the same twice: kept", {.trailX = 18}, Way::Kept},
        {"a trail that moves over it reuses it", {.trailX = 22}, Way::Reused},
        {"and again", {.trailX = 24}, Way::Reused},
        {"a panel of another colour is drawn directly", {.panel = other, .trailX = 22}, Way::Passed},
        {"and kept when it stays", {.panel = other, .trailX = 26}, Way::Kept},
        {"then reused", {.panel = other, .trailX = 28}, Way::Reused},
        // The clip is drawn state of the layer's part too: a new one is a new picture.
        {"a clip kept from the layer still cuts the trail",
         {.panel = other, .clipOverLayer = true},
         Way::Passed},
        {"and is kept with it", {.panel = other, .trailX = 12, .clipOverLayer = true}, Way::Kept},
        {"a panel changing every frame is never kept", {.panel = Color::rgb(0x112233)}, Way::Passed},
        {"nor now", {.panel = Color::rgb(0x112234)}, Way::Passed},
        {"a screen without a layer draws whole", {.endsLayer = false}, Way::Direct},
        {"and the next layer frame draws directly once", {}, Way::Direct},
        {"back to the first picture", {.trailX = 30}, Way::Passed},
        {"kept", {.trailX = 32}, Way::Kept},
        {"reused", {.trailX = 34}, Way::Reused},
    };
    int kept = 0, reused = 0;
    for (const Step& s : steps) {
        expectSame(s.frame, s.what);
        const Renderer::Stats& st = cached->stats();
        EXPECT_EQ(st.layerPassed, s.way == Way::Passed) << s.what;
        EXPECT_EQ(st.layerRedrawn, s.way == Way::Kept) << s.what;
        EXPECT_EQ(st.layerReused, s.way == Way::Reused) << s.what;
        kept += s.way == Way::Kept;
        reused += s.way == Way::Reused;
    }
    EXPECT_EQ(cached->layerRedraws(), kept);
    EXPECT_EQ(cached->layerReuses(), reused);
    EXPECT_EQ(direct->layerRedraws() + direct->layerReuses() + direct->layerChanges(), 0);
}

TEST_F(CachedLayerTest, AReusedLayerRasterisesOnlyTheMovingPart) {
    for (float x : {10, 11, 12})
        draw(*cached, pictureCached, {.trailX = x});
    draw(*cached, pictureCached, {.trailX = 14});
    ASSERT_TRUE(cached->stats().layerReused);
    const int still = draw(*direct, pictureDirect, {.trailX = 14});
    ASSERT_GT(still, 20);
    // The trail, and the layer's copy as two triangles.
    EXPECT_EQ(cached->stats().triangles, direct->stats().triangles - still + 2);
}

TEST_F(CachedLayerTest, ForgettingTheLayerOrTurningCachingOffDrawsItAgain) {
    for (float x : {10, 11, 12})
        draw(*cached, pictureCached, {.trailX = x});
    ASSERT_TRUE(cached->stats().layerRedrawn);
    cached->forgetCachedLayer();
    expectSame({.trailX = 13}, "after forgetting");
    EXPECT_TRUE(cached->stats().layerPassed);
    expectSame({.trailX = 13}, "kept anew");
    EXPECT_TRUE(cached->stats().layerRedrawn);
    cached->setLayerCaching(false);
    expectSame({.trailX = 14}, "caching off");
    EXPECT_FALSE(cached->stats().layerRedrawn || cached->stats().layerReused || cached->stats().layerPassed);
    cached->setLayerCaching(true);
    expectSame({.trailX = 15}, "on again: drawn directly once");
    expectSame({.trailX = 16}, "then kept, as the picture it had before");
    EXPECT_TRUE(cached->stats().layerRedrawn);
    expectSame({.trailX = 17}, "and reused");
    EXPECT_TRUE(cached->stats().layerReused);
}

TEST_F(CachedLayerTest, ReadingPixelsBeforeTheLayerEndsShowsWhatWasDrawnSoFar) {
    draw(*cached, pictureCached, {});
    cached->beginFrame(kBackground);
    cached->fillRect({10, 10, 20, 20}, test::kRed); // recorded, not yet drawn
    EXPECT_TRUE(test::near(cached->readPixel(15, 15), test::kRed));
    EXPECT_TRUE(test::near(cached->readPixel(50, 50), kBackground));
    // The frame then draws on directly, as one without a kept layer.
    cached->fillRect({40, 40, 10, 10}, test::kBlue);
    EXPECT_TRUE(test::near(cached->readPixel(45, 45), test::kBlue));
}

// The sleeping loop keeps a frame's drawing back until it knows the frame is
// new: a kept layer still shows the same, and a discarded frame leaves the
// screen as it was, the layer ready for the next one.
TEST_F(CachedLayerTest, KeptBackFramesWithAKeptLayerShowWhatDrawingThemWholeShows) {
    auto kept = test::makeRenderer(96, 80);
    ASSERT_NE(kept, nullptr);
    kept->setDeferred(true);
    Texture picture = Texture::fromRgba(kept->sdl(), std::vector<unsigned char>(8 * 8 * 4, 180).data(), 8, 8,
                                        "test picture");
    Texture pictureWhole = Texture::fromRgba(direct->sdl(), std::vector<unsigned char>(8 * 8 * 4, 180).data(), 8,
                                             8, "test picture");
    for (float x : {10, 11, 12, 13, 14}) {
        draw(*kept, picture, {.trailX = x});
        draw(*direct, pictureWhole, {.trailX = x});
        kept->submitPending();
        EXPECT_EQ(kept->readPixels(), direct->readPixels()) << "trail at " << x;
    }
    EXPECT_TRUE(kept->stats().layerReused);
    draw(*kept, picture, {.trailX = 40}); // the layer reused, the frame then dropped
    kept->discardFrame();
    // A frame dropped before its layer ends draws nothing at all.
    kept->beginFrame(kBackground);
    kept->fillRect({0, 0, 96, 80}, test::kRed);
    kept->discardFrame();
    EXPECT_FALSE(test::near(kept->readPixel(2, 2), test::kRed));
    draw(*kept, picture, {.trailX = 16});
    draw(*direct, pictureWhole, {.trailX = 16});
    kept->submitPending();
    EXPECT_EQ(kept->readPixels(), direct->readPixels()) << "after the dropped frames";
}

// A layer in the middle of the frame: a backdrop that moves under a still,
// opaque part, which is laid over it only where it covers.
TEST_F(CachedLayerTest, AStillLayerOverAMovingBackdropIsReusedAndShowsTheBackdropAroundIt) {
    auto frame = [](Renderer& r, float cloudX, Color room) {
        r.beginFrame(kBackground);
        r.drawCircle({cloudX, 20}, 14, Color::rgb(0xffffff, 0.8f)); // a cloud drifting behind
        r.beginCachedLayer();
        const std::vector<Vertex> walls = {{{20, 30}, room}, {{80, 34}, room}, {{40, 75}, room}};
        r.drawTriangles(walls);
        r.endCachedLayer();
        r.fillRect({2, 70, 10, 8}, test::kBlue); // a button over it all
    };
    const Color room = Color::rgb(0xe8a060);
    for (int k = 0; k < 6; ++k) {
        const float x = 10 + 12 * float(k);
        frame(*cached, x, k < 4 ? room : test::kGreen);
        frame(*direct, x, k < 4 ? room : test::kGreen);
        EXPECT_EQ(cached->readPixels(), direct->readPixels()) << "frame " << k;
        const bool reused = k == 2 || k == 3;
        EXPECT_EQ(cached->stats().layerReused, reused) << "frame " << k;
    }
    EXPECT_EQ(cached->layerRedraws(), 2); // the first room once it stood, the green one likewise
}

// A window's renderer whose output grows: the kept layer is made again at the new size.
TEST(CachedLayerWindowTest, AResizedWindowGetsALayerOfItsNewSize) {
    log::setEchoToStderr(false);
    // The dummy driver's windows are plain memory (the off-screen one loads EGL);
    // it starts only when asked for by name.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("layer", 0, 0, 64, 48, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) GTEST_SKIP() << "no window on this video driver: " << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        Renderer r(sdl);
        auto frame = [&](Color panel) {
            r.beginFrame(kBackground);
            r.fillRect({0, 0, float(r.width()), float(r.height())}, panel);
            r.fillRect({10, 10, 5, 5}, test::kGreen); // where a stretched old layer would not have it
            r.endCachedLayer();
            r.fillRect({2, 2, 4, 4}, test::kBlue);
        };
        for (int k = 0; k < 4; ++k)
            frame(test::kRed);
        ASSERT_EQ(r.layerRedraws(), 1);
        ASSERT_EQ(r.layerReuses(), 1);
        SDL_SetWindowSize(window, 100, 70);
        SDL_PumpEvents();
        r.refreshSize();
        ASSERT_EQ(r.width(), 100) << "the window grew";
        frame(test::kRed);
        EXPECT_TRUE(r.stats().layerPassed);
        frame(test::kRed);
        EXPECT_TRUE(r.stats().layerRedrawn);
        EXPECT_TRUE(test::near(r.readPixel(95, 65), test::kRed)) << "the layer covers the grown window";
        EXPECT_TRUE(test::near(r.readPixel(11, 11), test::kGreen)) << "at its own size";
        EXPECT_TRUE(test::near(r.readPixel(3, 3), test::kBlue));
        frame(test::kRed);
        EXPECT_TRUE(r.stats().layerReused);
        EXPECT_TRUE(test::near(r.readPixel(95, 65), test::kRed));
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_VideoQuit();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    log::setEchoToStderr(true);
}

} // namespace
} // namespace wn
