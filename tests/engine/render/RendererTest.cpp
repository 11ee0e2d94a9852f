/*
 * Draws small scenes with the renderer and checks single pixels read back from it, mostly against
 * colours worked out from the shape's geometry. The fixture opens a fresh 64 by 64 frame for its
 * tests, so a test body can draw at once and read straight away. Coordinates run down from the top
 * left, and pixel n covers n to n + 1 with its middle at n + 0.5, which is why the probes keep
 * clear of edges. The tests at the end make their own renderers, as they must switch on deferred
 * drawing before the first frame begins.
 */
#include "PixelTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

#include <SDL_image.h>
#include <filesystem>
#include <functional>
#include <vector>

namespace wn {
namespace {

using test::kBackground;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::near;

class RendererTest : public ::testing::Test {
  protected:
    // The frame is begun here, so a test calls beginFrame again only when it needs a clean or
    // different background. If no renderer can be made, the fatal assertion ends the set-up and
    // GoogleTest skips the test body, so no test runs with a null r.
    void SetUp() override {
        log::setEchoToStderr(false);
        r = test::makeRenderer(64, 64);
        ASSERT_NE(r, nullptr);
        r->beginFrame(kBackground);
    }
    // Owned by the fixture, which outlives the test body, so textures made as locals in a test are
    // destroyed before the renderer they came from.
    std::unique_ptr<Renderer> r;
};

TEST_F(RendererTest, RoundedPanelFillsItsMiddleAndLeavesCornersClear) {
    PanelStyle s;
    s.rect = {8, 8, 48, 48};
    s.cornerRadius = 16;
    s.fill = kRed;
    r->drawRoundedRect(s);
    EXPECT_TRUE(near(r->readPixel(32, 32), kRed));
    EXPECT_TRUE(near(r->readPixel(32, 9), kRed));       // straight top edge is inside
    // The corner's arc has its centre at (24, 24) and radius 16. The middle of this pixel, (9.5,
    // 9.5), is about 20.5 away from that centre and so outside the arc, though inside the square
    // rectangle.
    EXPECT_TRUE(near(r->readPixel(9, 9), kBackground)); // rounded away
    EXPECT_TRUE(near(r->readPixel(54, 54), kBackground));
    EXPECT_TRUE(near(r->readPixel(4, 32), kBackground));
}

TEST_F(RendererTest, PanelEdgeIsFeatheredNotStepped) {
    PanelStyle s;
    s.rect = {10.5f, 10, 40, 40}; // left edge through the middle of pixel column 10
    s.fill = kRed;
    r->drawRoundedRect(s);
    Color edge = r->readPixel(10, 30);
    // Half of column 10 is covered, so its red must lie strictly between background and full. The
    // bounds are wide because only the presence of a blend matters, not its exact value.
    EXPECT_GT(edge.r, kBackground.r + 0.1f);
    EXPECT_LT(edge.r, 0.9f);
}

TEST_F(RendererTest, AdjacentFractionalRectanglesLeaveNoGap) {
    // The software back-end fills a flat quad as a rectangle, truncating its corner
    // and size apart; rounded vertices keep its far edge where the neighbour starts.
    for (float split : {20.3f, 20.6f, 21.5f, 20.9f}) {
        // Each split starts from a clean frame; red left from the previous one would hide a gap.
        r->beginFrame(kBackground);
        r->fillRect({10.4f, 8, split - 10.4f, 40}, kRed);
        r->fillRect({split, 8, 41.7f - split, 40}, kRed);
        // The outer edges lie at 10.4 and 41.7, so columns 12 to 39 are well inside and only the
        // joint at the split can show background.
        for (int x = 12; x < 40; ++x)
            EXPECT_TRUE(near(r->readPixel(x, 20), kRed)) << "column " << x << ", split at " << split;
    }
}

TEST_F(RendererTest, GradientRunsFromTopColourToBottomColour) {
    PanelStyle s;
    s.rect = {0, 0, 64, 64};
    s.fill = kRed;
    s.bottomFill = kBlue;
    r->drawRoundedRect(s);
    // The blend is taken at the pixel's middle: row 2 is sampled at 2.5 of 64, about 4% of the way
    // to blue. Row 32 would be 32.5 / 64 = 0.508, which the tolerance lets pass as one half.
    EXPECT_TRUE(near(r->readPixel(32, 2), Color::lerp(kRed, kBlue, 2.5f / 64), 0.06f));
    EXPECT_TRUE(near(r->readPixel(32, 32), Color::lerp(kRed, kBlue, 0.5f), 0.06f));
    EXPECT_TRUE(near(r->readPixel(32, 61), Color::lerp(kRed, kBlue, 61.5f / 64), 0.06f));
}

TEST_F(RendererTest, BorderSitsInsideTheEdgeAroundTheFill) {
    PanelStyle s;
    s.rect = {8, 8, 48, 48};
    s.cornerRadius = 6;
    s.fill = kRed;
    s.border = PanelBorder{kGreen, 4};
    r->drawRoundedRect(s);
    EXPECT_TRUE(near(r->readPixel(32, 32), kRed));
    // The border takes up rows 8 to 12 of the panel, so row 10 is green and the fill starts
    // further in. Row 5 below shows that the border does not grow outwards.
    EXPECT_TRUE(near(r->readPixel(32, 10), kGreen)); // 2px inside the top edge
    EXPECT_TRUE(near(r->readPixel(32, 5), kBackground));
}

TEST_F(RendererTest, ShadowDarkensBelowThePanelAndFadesOut) {
    PanelStyle s;
    s.rect = {16, 8, 32, 32};
    s.cornerRadius = 4;
    s.fill = Color::white();
    s.shadow = PanelShadow{{0, 10}, 8, Color{0, 0, 0, 0.5f}};
    r->drawRoundedRect(s);
    // The panel ends at row 40. Its shadow, moved down by 10, ends at 50 and fades over the blur
    // of 8 to about 58, so row 44 is dark and row 62 is clear.
    Color under = r->readPixel(32, 44); // below the panel, inside the shadow
    EXPECT_LT(under.b, kBackground.b - 0.05f);
    EXPECT_TRUE(near(r->readPixel(32, 62), kBackground)); // past the blur
    // This point lies under both the panel and the moved shadow, so pure white shows that the
    // shadow is drawn beneath the panel.
    EXPECT_TRUE(near(r->readPixel(32, 20), Color::white()));
}

TEST_F(RendererTest, CircleIsRound) {
    r->drawCircle({32, 32}, 20, kGreen);
    EXPECT_TRUE(near(r->readPixel(32, 32), kGreen));
    EXPECT_TRUE(near(r->readPixel(32, 14), kGreen));
    // The pixel's middle is 15.5 from the centre both ways, about 21.9 along the diagonal, against
    // a radius of 20.
    EXPECT_TRUE(near(r->readPixel(16, 16), kBackground)); // inside the square, outside the circle
}

TEST_F(RendererTest, NestedClipsIntersectAndLeaveTheRestUntouched) {
    r->pushClip({0, 0, 32, 64});
    r->pushClip({16, 0, 48, 32}); // intersection: x 16..32, y 0..32
    r->fillRect({0, 0, 64, 64}, kRed);
    EXPECT_TRUE(near(r->readPixel(20, 10), kRed));
    EXPECT_TRUE(near(r->readPixel(10, 10), kBackground));
    EXPECT_TRUE(near(r->readPixel(40, 10), kBackground));
    EXPECT_TRUE(near(r->readPixel(20, 40), kBackground));
    r->popClip();
    // Popping the inner clip must bring back the outer one, not switch clipping off: (10, 40) was
    // outside the intersection and is now painted, while (40, 40) is still cut.
    r->fillRect({0, 0, 64, 64}, kBlue);
    EXPECT_TRUE(near(r->readPixel(10, 40), kBlue));
    EXPECT_TRUE(near(r->readPixel(40, 40), kBackground));
    r->popClip();
    EXPECT_FALSE(r->clip().has_value());
}

TEST_F(RendererTest, DisjointNestedClipsDrawNothing) {
    // SDL reads an empty clip rectangle as "clipping off"; that must not leak.
    r->pushClip({0, 0, 16, 16});
    r->pushClip({32, 32, 16, 16});
    r->fillRect({0, 0, 64, 64}, kRed);
    PanelStyle s;
    s.rect = {0, 0, 64, 64};
    s.fill = kRed;
    r->drawRoundedRect(s);
    r->popClip();
    r->popClip();
    // One probe in each of the two clips: a renderer that kept only the first or only the last
    // rectangle would paint one of them.
    EXPECT_TRUE(near(r->readPixel(8, 8), kBackground));
    EXPECT_TRUE(near(r->readPixel(40, 40), kBackground));
}

TEST_F(RendererTest, UnbalancedClipsAreReportedAndReset) {
    log::Capture cap;
    r->popClip();
    EXPECT_TRUE(cap.contains("popClip without a matching pushClip"));
    // Left pushed on purpose. If the next beginFrame kept this clip, the fill after it would stop
    // at 8 pixels and never reach (40, 40).
    r->pushClip({0, 0, 8, 8});
    r->beginFrame(kBackground);
    EXPECT_TRUE(cap.contains("still pushed"));
    r->fillRect({0, 0, 64, 64}, kRed);
    EXPECT_TRUE(near(r->readPixel(40, 40), kRed));
}

// An 8x8 texture in quadrants: red, green on top; blue, white below.
Texture quadrantTexture(Renderer& r) {
    // Every byte starts at 255 and the loop writes only the three colour bytes, so alpha stays
    // opaque.
    std::vector<unsigned char> px(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = &px[size_t(y * 8 + x) * 4];
            Color c = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : Color::white());
            p[0] = (unsigned char)(c.r * 255);
            p[1] = (unsigned char)(c.g * 255);
            p[2] = (unsigned char)(c.b * 255);
        }
    Texture t = Texture::fromRgba(r.sdl(), px.data(), 8, 8, "quadrants");
    // Eight texels are stretched over many more pixels; without linear filtering the quadrants
    // keep hard edges and plain colours.
    t.setLinearFilter(false);
    return t;
}

TEST_F(RendererTest, TextureRotationTurnsClockwiseAboutThePivot) {
    Texture t = quadrantTexture(*r);
    ASSERT_TRUE(t.valid());
    r->drawTexture(t, {}, Rect{16, 16, 32, 32}, 90);
    // A quarter turn clockwise brings the bottom-left (blue) quadrant to the top-left.
    EXPECT_TRUE(near(r->readPixel(24, 24), kBlue));
    EXPECT_TRUE(near(r->readPixel(40, 24), kRed));
    EXPECT_TRUE(near(r->readPixel(40, 40), kGreen));
    EXPECT_TRUE(near(r->readPixel(24, 40), Color::white()));
}

TEST_F(RendererTest, TextureSourceRectAndTint) {
    Texture t = quadrantTexture(*r);
    // The source rectangle takes only the white bottom-right quadrant, so the tint comes through
    // unchanged; a wrong source would bring in another colour.
    r->drawTexture(t, Rect{4, 4, 4, 4}, Rect{0, 0, 64, 64}, 0, {0.5f, 0.5f}, Color{1, 0.5f, 1, 1});
    EXPECT_TRUE(near(r->readPixel(32, 32), Color{1, 0.5f, 1, 1})); // white texel, tinted
}

struct FillCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    ImageFill fill;
    // Expected coverage of the four quadrants: top-left, top-right, bottom-right, bottom-left.
    bool tl, tr, br, bl;
};

class FillTest : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, CoversTheExpectedQuadrants) {
    const FillCase& c = GetParam();
    const unsigned char white[4] = {255, 255, 255, 255};
    Texture t = Texture::fromRgba(r->sdl(), white, 1, 1, "white");
    // A single white texel tinted red makes covered pixels plain red, so the result depends on the
    // fill's shape alone.
    r->drawTextureFilled(t, {}, Quad::fromRect({0, 0, 64, 64}), c.fill, kRed);
    // Gives a plain bool, since an uncovered quadrant is a valid answer to compare with the case
    // and not a failure in itself.
    auto filled = [&](int x, int y) { return near(r->readPixel(x, y), kRed) == true; };
    EXPECT_EQ(filled(16, 16), c.tl) << "top-left";
    EXPECT_EQ(filled(48, 16), c.tr) << "top-right";
    EXPECT_EQ(filled(48, 48), c.br) << "bottom-right";
    EXPECT_EQ(filled(16, 48), c.bl) << "bottom-left";
}

// Radial fills start at the origin side and sweep round the centre. Three quarters clockwise from
// the right passes bottom-right, bottom-left and top-left, leaving only top-right empty: 1, 0, 1,
// 1. Amounts 0 and 1 pin the two ends, nothing and everything.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{
            "RadialTopQuarterClockwise", {FillMethod::Radial360, FillOrigin::Top, 0.25f, true}, 0, 1, 0, 0},
        FillCase{"RadialTopQuarterAnticlockwise",
                 {FillMethod::Radial360, FillOrigin::Top, 0.25f, false},
                 1,
                 0,
                 0,
                 0},
        FillCase{
            "RadialBottomHalfClockwise", {FillMethod::Radial360, FillOrigin::Bottom, 0.5f, true}, 1, 0, 0, 1},
        FillCase{
            "RadialRightThreeQuarters", {FillMethod::Radial360, FillOrigin::Right, 0.75f, true}, 1, 0, 1, 1},
        FillCase{"RadialFull", {FillMethod::Radial360, FillOrigin::Left, 1.0f, true}, 1, 1, 1, 1},
        FillCase{"RadialEmpty", {FillMethod::Radial360, FillOrigin::Left, 0.0f, true}, 0, 0, 0, 0},
        FillCase{"HorizontalFromLeft", {FillMethod::Horizontal, FillOrigin::Left, 0.5f}, 1, 0, 0, 1},
        FillCase{"HorizontalFromRight", {FillMethod::Horizontal, FillOrigin::Right, 0.5f}, 0, 1, 1, 0},
        FillCase{"VerticalFromBottom", {FillMethod::Vertical, FillOrigin::Bottom, 0.5f}, 0, 0, 1, 1},
        FillCase{"VerticalFromTop", {FillMethod::Vertical, FillOrigin::Top, 0.5f}, 1, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, RadialFillSplitsAQuadrantAtItsAngle) {
    const unsigned char white[4] = {255, 255, 255, 255};
    Texture t = Texture::fromRgba(r->sdl(), white, 1, 1, "white");
    // An eighth from the top, clockwise: the wedge between 12 and half past one.
    r->drawTextureFilled(t, {}, Quad::fromRect({0, 0, 64, 64}),
                         {FillMethod::Radial360, FillOrigin::Top, 0.125f, true}, kRed);
    // Both probes are in the top-right quadrant, on either side of the 45 degree limit: this one
    // is about 20 degrees from the top, the next about 73.
    EXPECT_TRUE(near(r->readPixel(40, 8), kRed));
    EXPECT_TRUE(near(r->readPixel(56, 24), kBackground));
}

TEST_F(RendererTest, PolylineCoversItsPathOnly) {
    std::vector<Vec2> pts{{8, 32}, {56, 32}};
    r->drawPolyline(pts, 6, kRed);
    EXPECT_TRUE(near(r->readPixel(32, 32), kRed));
    // Width 6 reaches 3 to each side of the line at 32, so row 34 is covered and row 40 is not.
    EXPECT_TRUE(near(r->readPixel(32, 34), kRed));
    EXPECT_TRUE(near(r->readPixel(32, 40), kBackground));
    EXPECT_TRUE(near(r->readPixel(6, 32), kRed)); // round cap reaches past the end point
    EXPECT_TRUE(near(r->readPixel(2, 32), kBackground));
}

TEST_F(RendererTest, TranslucentPolylineBendsWithoutDarkerOverlaps) {
    // Overlapping segment pieces would blend twice at the joints.
    std::vector<Vec2> pts{{8, 8}, {40, 8}, {40, 40}, {12, 56}};
    Color half = kRed.withAlpha(0.5f);
    // On black, one layer of half-transparent red gives 0.5 and two give 0.75, far more than the
    // 0.03 tolerance used below.
    r->beginFrame(Color::black());
    r->drawPolyline(pts, 10, half);
    // A pixel in the middle of the first segment, away from any joint, serves as the measure for
    // the joints.
    Color straight = r->readPixel(24, 8);
    for (Vec2 p : {Vec2{40, 8}, Vec2{42, 10}, Vec2{38, 6}, Vec2{40, 40}, Vec2{37, 42}, Vec2{43, 38}}) {
        EXPECT_TRUE(near(r->readPixel(int(p.x), int(p.y)), straight, 0.03f)) << p.x << "," << p.y;
    }
}

TEST_F(RendererTest, PolylinePerPointColoursBlendAlongTheLine) {
    std::vector<Vec2> pts{{0, 32}, {64, 32}};
    std::vector<Color> cols{kRed, kBlue};
    r->drawPolyline(pts, 8, cols);
    EXPECT_TRUE(near(r->readPixel(32, 32), Color::lerp(kRed, kBlue, 0.5f), 0.06f));
}

TEST_F(RendererTest, SinglePointPolylineIsADot) {
    // Two equal points make a segment of no length, which has no direction to build sides from; a
    // dot of the line's width must still appear.
    std::vector<Vec2> pts{{32, 32}, {32, 32}};
    r->drawPolyline(pts, 10, kGreen);
    EXPECT_TRUE(near(r->readPixel(32, 32), kGreen));
    EXPECT_TRUE(near(r->readPixel(32, 45), kBackground));
}

TEST_F(RendererTest, TrianglesWithBadIndicesAreRefused) {
    log::Capture cap;
    std::vector<Vertex> vs{{{0, 0}, kRed, {}}, {{64, 0}, kRed, {}}, {{0, 64}, kRed, {}}};
    std::vector<int> idx{0, 1, 7};
    // One bad index refuses the whole call. Drawing the same vertices without indices afterwards
    // shows that the index alone was the reason.
    r->drawTriangles(vs, idx);
    EXPECT_TRUE(cap.contains("outside the 3 vertices"));
    EXPECT_TRUE(near(r->readPixel(8, 8), kBackground));
    r->drawTriangles(vs);
    EXPECT_TRUE(near(r->readPixel(8, 8), kRed));
}

TEST_F(RendererTest, OpaqueAndTranslucentTrianglesKeepTheirOrder) {
    // Opaque runs are sent separately from blended ones; the later one must still land on top.
    auto square = [](Color c) {
        return std::vector<Vertex>{{{0, 0}, c, {}}, {{64, 0}, c, {}},  {{64, 64}, c, {}},
                                   {{0, 0}, c, {}}, {{64, 64}, c, {}}, {{0, 64}, c, {}}};
    };
    Color halfBlue = kBlue.withAlpha(0.5f);
    std::vector<Vertex> redThenBlue = square(kRed), blue = square(halfBlue);
    // Both squares go into one list, so the order has to hold within a single drawTriangles call.
    redThenBlue.insert(redThenBlue.end(), blue.begin(), blue.end());
    r->drawTriangles(redThenBlue);
    // Half blue over red leaves half of each. Were the opaque red drawn last, the pixel would be
    // plain red.
    EXPECT_TRUE(near(r->readPixel(40, 20), Color{0.5f, 0, 0.5f, 1}));

    std::vector<Vertex> blueThenRed = square(halfBlue), red = square(kRed);
    blueThenRed.insert(blueThenRed.end(), red.begin(), red.end());
    r->beginFrame(kBackground);
    r->drawTriangles(blueThenRed);
    EXPECT_TRUE(near(r->readPixel(40, 20), kRed));
}

TEST_F(RendererTest, SavePngWritesAReadableFileInPlace) {
    r->fillRect({0, 0, 32, 64}, kRed);
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("wn_render_png_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(r->savePng(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 64);
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, whatever format the
    // PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are pitch bytes apart, which may be more than width times 4. This is pixel (4, 10), in
    // the red left half.
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 10 * rgba->pitch + 4 * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);

    log::Capture cap;
    // The parent folder does not exist; savePng must return false and log it rather than create
    // the folder.
    EXPECT_FALSE(r->savePng((dir / "missing-folder" / "shot.png").string()));
    EXPECT_TRUE(cap.contains("cannot write"));
    std::filesystem::remove_all(dir);
}

// Kept-back frames (the sleeping loop's drawing): replayed, they give the very
// pixels drawing straight to SDL gives; discarded, none of them reach the device.
TEST(RendererDeferredTest, AReplayedFrameMatchesDrawingStraightThrough) {
    const Color halfBlue{0, 0, 1, 0.5f};
    const std::vector<Vertex> fan = {{{4, 4}, kGreen, {}},     {{60, 4}, kGreen, {}},
                                     {{4, 60}, kGreen, {}},    {{60, 4}, halfBlue, {}},
                                     {{60, 60}, halfBlue, {}}, {{4, 60}, halfBlue, {}}};
    // Despite the name, these indices use all six vertices: an opaque green triangle, then a
    // translucent blue one.
    const std::vector<int> twoOfThem = {0, 1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        std::function<void(Renderer&)> draw;
    };
    const std::vector<Case> cases = {
        {"opaque and blended fills",
         [](Renderer& r) {
             r.fillRect({0, 0, 40, 40}, kRed);
             r.fillRect({20, 20, 40, 40}, Color{0, 0, 1, 0.5f});
         }},
        {"nested clips, then none",
         [](Renderer& r) {
             r.pushClip({0, 0, 32, 64});
             r.pushClip({16, 0, 48, 32});
             r.fillRect({0, 0, 64, 64}, kRed);
             r.popClip();
             r.fillRect({0, 0, 64, 64}, kBlue);
             r.popClip();
             // The circle lies outside both earlier clips, so it shows only if the pops are
             // replayed as well as the pushes.
             r.drawCircle({48, 48}, 10, kGreen);
         }},
        {"indexed and plain triangles",
         [&](Renderer& r) {
             r.drawTriangles(fan, twoOfThem);
             // Only the blue triangle is drawn again, blending a second time over the first, so a
             // lost or repeated call changes the pixels.
             r.drawTriangles(std::span<const Vertex>(fan).subspan(3));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto straight = test::makeRenderer(), kept = test::makeRenderer();
        ASSERT_TRUE(straight && kept);
        // Set before beginFrame, so that the whole frame is kept back.
        kept->setDeferred(true);
        for (Renderer* r : {straight.get(), kept.get()}) {
            r->beginFrame(kBackground);
            c.draw(*r);
        }
        // Compared before submitPending, so the signature must not depend on the frame having
        // reached the device.
        EXPECT_EQ(kept->frameSignature(), straight->frameSignature());
        kept->submitPending();
        // Compared exactly, without a tolerance: replaying must not change a single pixel.
        EXPECT_EQ(kept->readPixels(), straight->readPixels());
        EXPECT_EQ(kept->framesSubmitted(), 1u);
    }
}

TEST(RendererDeferredTest, ADiscardedFrameNeverReachesTheDevice) {
    auto r = test::makeRenderer();
    ASSERT_NE(r, nullptr);
    r->setDeferred(true);
    r->beginFrame(kBackground);
    // This frame is never submitted; the next beginFrame drops it and counts it as discarded.
    r->fillRect({0, 0, 64, 64}, kRed);
    // Nothing is drawn until the frame is handed over.
    r->beginFrame(kBackground);
    r->fillRect({0, 0, 64, 64}, kRed);
    r->submitPending();
    EXPECT_TRUE(near(r->readPixel(10, 10), kRed));

    r->beginFrame(kBackground);
    r->fillRect({0, 0, 64, 64}, kBlue);
    r->discardFrame();
    // The device still holds the last submitted frame, so the read-back gives red and not the
    // dropped blue.
    EXPECT_TRUE(near(r->readPixel(10, 10), kRed)) << "a discarded frame was drawn";
    EXPECT_EQ(r->framesSubmitted(), 1u);
    EXPECT_EQ(r->framesDiscarded(), 2u); // the one left open, the one dropped

    // A read-back in the middle of a frame sees what was drawn so far.
    r->beginFrame(kBackground);
    r->fillRect({0, 0, 64, 64}, kGreen);
    EXPECT_TRUE(near(r->readPixel(10, 10), kGreen));
}

} // namespace
} // namespace wn
