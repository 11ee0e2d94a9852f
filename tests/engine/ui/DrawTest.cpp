/*
 * Builds small UI trees, draws a frame and reads pixels back to check what reached the screen. The
 * tests place solid rectangles in canvas units, call frame(), then sample points some way inside
 * or outside the expected edges, so a blended border pixel does not decide the result. The screens
 * are smaller than the 1080 x 1920 canvas: a tenth of its size for shapes, half for text, where a
 * bounding box of bright pixels replaces point samples. Tests that change the tree call frame()
 * again before sampling, because the pixels still show the previous frame until then.
 */
#include "UiTestSupport.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiProperties.h"

namespace wn {
namespace {

using test::colorNear;

// Opaque and with no channel in common, so a sample of one cannot pass for the other.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// 108 x 192 pixels: one pixel is ten canvas units.
class DrawTest : public test::UiFixture {
  protected:
    void SetUp() override { openScreen(108, 192, true); }
    // Turns an offset from the screen centre into a canvas point, y up. It matches the positions
    // given to solid() and box() for children of the root: at(-100, 0) is (440, 960).
    static Vec2 at(float x, float y) { return {540 + x, 960 + y}; }
    bool isBackdrop(Vec2 p) { return colorNear(pixelAt(p), kBackdrop); }
    bool isRed(Vec2 p) { return colorNear(pixelAt(p), kRed); }
};

// The 400-unit panel ends 200 from the centre. Samples at 180 and 230 keep two or three pixels
// away from that edge, since a pixel is ten units wide.
TEST_F(DrawTest, ARedImageDrawsRedPixelsWhereItIs) {
    solid(*root, "Panel", {0, 0}, {400, 400}, kRed);
    Image& corner = solid(*root, "Corner", {0, 0}, {200, 100}, kBlue);
    RectTransform& cr = *corner.rectTransform();
    // Anchors and pivot share the parent's top-left corner, so position (0, 0) puts the image's
    // own top-left corner there. readPixel counts rows downwards from the top, unlike the canvas
    // points, so (2, 2) is near that corner.
    cr.anchorMin = cr.anchorMax = cr.pivot = {0, 1};
    frame();
    EXPECT_TRUE(isRed(at(0, 0)));
    EXPECT_TRUE(isRed(at(180, -180)));
    EXPECT_TRUE(isBackdrop(at(230, 0)));
    EXPECT_TRUE(isBackdrop(at(0, -230)));
    // Pinned to the top-left corner of the screen: pixels (0..19, 0..9).
    EXPECT_TRUE(colorNear(renderer->readPixel(2, 2), kBlue));
    EXPECT_TRUE(colorNear(renderer->readPixel(18, 8), kBlue));
    EXPECT_TRUE(colorNear(renderer->readPixel(25, 2), kBackdrop));
    EXPECT_TRUE(colorNear(renderer->readPixel(2, 14), kBackdrop));
}

// Over spans x 0 to 200 and Under spans -200 to 200, so x = 100 is covered by both and x = -100 by
// Under alone.
TEST_F(DrawTest, LaterSiblingsDrawOverEarlierOnes) {
    solid(*root, "Under", {0, 0}, {400, 400}, kRed);
    solid(*root, "Over", {100, 0}, {200, 200}, kBlue);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(at(100, 0)), kBlue));
    EXPECT_TRUE(isRed(at(-100, 0)));
    // Tree order is the draw order. Once Over is the first sibling it is painted before Under, and
    // red covers it completely.
    root->findOptional("Over")->setAsFirstSibling();
    frame();
    EXPECT_TRUE(isRed(at(100, 0)));
}

// The bar is offset from its parent's origin, so rotating or scaling the arm must move the bar as
// well as turn or resize it. At scale 0.5 the bar runs from 0 to 300, which puts 250 inside and
// 400 outside.
TEST_F(DrawTest, ParentRotationAndScaleCarryToChildren) {
    SceneObject& arm = box(*root, "Arm", {0, 0}, {10, 10});
    solid(arm, "Bar", {300, 0}, {600, 100}, kRed); // from 0 to 600 along the arm's x
    arm.transform().setLocalEulerAngles({0, 0, 90});
    frame();
    EXPECT_TRUE(isRed(at(0, 500)));      // the bar now points up
    EXPECT_TRUE(isBackdrop(at(500, 0))); // and no longer right
    arm.transform().setLocalEulerAngles({0, 0, 0});
    arm.transform().setLocalScale(0.5f);
    frame();
    EXPECT_TRUE(isRed(at(250, 0)));
    EXPECT_TRUE(isBackdrop(at(400, 0)));
}

// Nested group alphas multiply. With the inner group fixed at 0.5, an outer alpha of 1 gives 0.5,
// an outer 0.5 gives 0.25, and an outer 0 leaves the bare backdrop.
TEST_F(DrawTest, CanvasGroupAlphaMultipliesDownTheTree) {
    SceneObject& popup = box(*root, "Popup", {0, 0}, {400, 400});
    auto& group = popup.addComponent<CanvasGroup>();
    SceneObject& inner = box(popup, "Inner", {0, 0}, {400, 400});
    inner.addComponent<CanvasGroup>().alpha = 0.5f;
    solid(inner, "Fill", {0, 0}, {400, 400}, kRed);
    group.alpha = 1;
    frame();
    EXPECT_TRUE(colorNear(pixelAt(at(0, 0)), Color::lerp(kBackdrop, kRed, 0.5f)));
    // The setter is handed the object, not a component. Popup has a CanvasGroup, so the value
    // lands on the group and reaches the fill two levels down.
    ui::alphaSetter()(popup, 0.5f);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(at(0, 0)), Color::lerp(kBackdrop, kRed, 0.25f)));
    ui::alphaSetter()(popup, 0);
    frame();
    EXPECT_TRUE(isBackdrop(at(0, 0)));
}

// With no CanvasGroup on the object, the same setter changes the image's own alpha. Setting one
// colour channel must leave the others alone: red plus blue 1 gives magenta, still at alpha 0.5.
TEST_F(DrawTest, AlphaSetterWithoutAGroupFadesTheGraphic) {
    Image& img = solid(*root, "Fill", {0, 0}, {400, 400}, kRed);
    ui::alphaSetter()(img.object(), 0.5f);
    ui::colorChannelSetter(ui::ColorChannel::B)(img.object(), 1);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(at(0, 0)), Color::lerp(kBackdrop, {1, 0, 1, 1}, 0.5f)));
}

// Two ways of clipping, each with a child far larger than its window. The windows reach 100 units
// from their centres, so an offset of 50 is inside and 300 is outside, although the 800-unit
// children would cover both.
TEST_F(DrawTest, MasksClipTheirChildren) {
    Image& window = solid(*root, "Window", {0, 0}, {200, 200}, kBlue);
    window.object().addComponent<RectMask2D>();
    solid(window.object(), "Big", {0, 0}, {800, 800}, kRed);
    Image& hidden = solid(*root, "Stencil", {0, -600}, {200, 200}, kBlue);
    // The mask's own blue image is not drawn, yet its shape still limits the child. The backdrop
    // at x = 300 shows that hiding the graphic does not switch the clipping off.
    hidden.object().addComponent<Mask>().showMaskGraphic = false;
    solid(hidden.object(), "Big2", {0, 0}, {800, 800}, kRed);
    frame();
    EXPECT_TRUE(isRed(at(50, 50)));
    EXPECT_TRUE(isBackdrop(at(300, 300)));
    EXPECT_TRUE(isRed(at(50, -600)));
    EXPECT_TRUE(isBackdrop(at(300, -600)));
    // The clip is also what the pointer sees.
    EXPECT_EQ(ui.objectAt(px(at(300, 300))), nullptr);
    EXPECT_EQ(ui.objectAt(px(at(50, 50)))->name(), "Big");
}

// One way of filling an 800 x 800 image, with points that must show and points that must not.
// Backdrop points have to lie inside the unfilled shape, otherwise they would be empty whatever
// the fill did. For the circle of radius 400, (200, 200) is about 283 from the centre and so
// qualifies.
struct FillCase {
    const char* name;
    Image::Shape shape;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    std::vector<Vec2> red;      // offsets from the image's centre (units, y up)
    std::vector<Vec2> backdrop; // inside the image but not shown
};

// Inherits the 108 x 192 screen and its colour checks from DrawTest and adds the case as the test
// parameter.
class FillTest : public DrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsOnlyTheFilledPart) {
    const FillCase& fc = GetParam();
    Image& img = solid(*root, "Bar", {0, 0}, {800, 800}, kRed);
    img.shape = fc.shape;
    img.cornerRadius = 100;
    // The amount has an effect only for the Filled type. SimpleImagesIgnoreFillAmount checks the
    // other side of this rule.
    img.type = Image::Type::Filled;
    img.fillMethod = fc.method;
    img.fillOrigin = fc.origin;
    img.fillClockwise = fc.clockwise;
    // Goes through the property setter rather than the image, so the path that takes an object and
    // a value is covered too.
    ui::fillAmountSetter()(img.object(), fc.amount);
    frame();
    for (Vec2 p : fc.red)
        EXPECT_TRUE(isRed(at(p.x, p.y))) << "red at " << p.x << ", " << p.y;
    for (Vec2 p : fc.backdrop)
        EXPECT_TRUE(isBackdrop(at(p.x, p.y))) << "empty at " << p.x << ", " << p.y;
}

// The image spans -400 to 400 on both axes. Half from the left shows x -400 to 0, a quarter from
// the right shows 200 to 400, and a quarter from the bottom shows y -400 to -200. Radial fills
// start at the top and sweep round the centre: a clockwise quarter is the upper right quadrant, an
// anticlockwise one the upper left, and three clockwise quarters leave just the upper left empty.
// Amount 0 must draw nothing at all.
INSTANTIATE_TEST_SUITE_P(Fills, FillTest,
                         ::testing::Values(FillCase{"HalfFromLeft",
                                                    Image::Shape::Rectangle,
                                                    FillMethod::Horizontal,
                                                    FillOrigin::Left,
                                                    true,
                                                    0.5f,
                                                    {{-300, 0}, {-50, 300}},
                                                    {{50, 0}, {300, -300}}},
                                           FillCase{"QuarterFromRight",
                                                    Image::Shape::RoundedRect,
                                                    FillMethod::Horizontal,
                                                    FillOrigin::Right,
                                                    true,
                                                    0.25f,
                                                    {{300, 0}},
                                                    {{100, 0}, {-300, 0}}},
                                           FillCase{"QuarterFromBottom",
                                                    Image::Shape::Rectangle,
                                                    FillMethod::Vertical,
                                                    FillOrigin::Bottom,
                                                    true,
                                                    0.25f,
                                                    {{0, -300}},
                                                    {{0, -100}, {0, 300}}},
                                           FillCase{"RadialQuarterClockwiseFromTop",
                                                    Image::Shape::Rectangle,
                                                    FillMethod::Radial360,
                                                    FillOrigin::Top,
                                                    true,
                                                    0.25f,
                                                    {{200, 200}},
                                                    {{-200, 200}, {200, -200}, {-200, -200}}},
                                           FillCase{"RadialQuarterAnticlockwiseFromTop",
                                                    Image::Shape::Circle,
                                                    FillMethod::Radial360,
                                                    FillOrigin::Top,
                                                    false,
                                                    0.25f,
                                                    {{-200, 200}},
                                                    {{200, 200}, {200, -200}}},
                                           FillCase{"RadialThreeQuarters",
                                                    Image::Shape::Rectangle,
                                                    FillMethod::Radial360,
                                                    FillOrigin::Top,
                                                    true,
                                                    0.75f,
                                                    {{200, 200}, {200, -200}, {-200, -200}},
                                                    {{-200, 200}}},
                                           FillCase{"Empty",
                                                    Image::Shape::Rectangle,
                                                    FillMethod::Horizontal,
                                                    FillOrigin::Left,
                                                    true,
                                                    0,
                                                    {},
                                                    {{-300, 0}, {300, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tenth of this image would be a strip 80 units wide, yet x = 300 is still red because a Simple
// image draws whole. The amount is stored all the same, and values above 1 are clamped, so 7 reads
// back as 1.
TEST_F(DrawTest, SimpleImagesIgnoreFillAmount) {
    Image& img = solid(*root, "Bar", {0, 0}, {800, 800}, kRed);
    img.setFillAmount(0.1f);
    frame();
    EXPECT_TRUE(isRed(at(300, 0)));
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.1f);
    img.setFillAmount(7);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1);
}

// The rounded corner's arc is centred 50 units from the image centre on each axis (200 - 150). The
// sample at 185 is 135 further out on both, about 191 from the arc's centre and beyond the radius
// of 150.
TEST_F(DrawTest, RoundedAndCircleShapesLeaveTheirCornersEmpty) {
    Image& round = solid(*root, "Round", {-250, 0}, {400, 400}, kRed);
    round.shape = Image::Shape::RoundedRect;
    round.cornerRadius = 150;
    Image& circle = solid(*root, "Circle", {250, 0}, {400, 600}, kRed);
    // The circle takes the shorter side as its diameter, so in a 400 x 600 box its radius is 200.
    // The sample at y = 150 is inside; the one at 260 is outside although the box reaches 300.
    circle.shape = Image::Shape::Circle;
    frame();
    EXPECT_TRUE(isRed(at(-250, 0)));
    EXPECT_TRUE(isBackdrop(at(-250 - 185, 185)));
    EXPECT_TRUE(isRed(at(250, 150)));
    EXPECT_TRUE(isBackdrop(at(250, 260))); // the circle keeps its shape in a tall box
    // The pointer agrees with the round outline.
    EXPECT_EQ(ui.objectAt(px(at(250 + 180, 180))), nullptr);
    EXPECT_EQ(ui.objectAt(px(at(250, 150))), &circle.object());
}

TEST_F(DrawTest, NamedSpritesDrawAndAMissingOneFallsBackToItsShape) {
    Image& tile = solid(*root, "Tile", {-250, 0}, {400, 400}, Color::white());
    tile.setSprite(TextureCache::kRoundedTile);
    Image& missing = solid(*root, "Missing", {250, 0}, {400, 400}, kRed);
    missing.setSprite("no_such_picture");
    // Capturing starts before the first draw, since that is when the missing name is looked up.
    // Two frames are drawn because the message must appear once per missing sprite and not once
    // per frame.
    log::Capture cap;
    frame();
    frame();
    EXPECT_NE(tile.texture(), nullptr);
    EXPECT_FALSE(isBackdrop(at(-250, 0)));
    EXPECT_TRUE(isRed(at(250, 0)));
    EXPECT_EQ(cap.count("no sprite \"no_such_picture\""), 1);
    // Takes the size from the texture, replacing the 400 x 400 given above.
    tile.setNativeSize();
    EXPECT_EQ(tile.rectTransform()->size(), (Vec2{128, 128}));
}

// Text needs more pixels: 540 x 960, one pixel per two units.
class TextDrawTest : public test::UiFixture {
  protected:
    void SetUp() override { openScreen(540, 960, true); }
    // Bounding box of pixels that are not the backdrop, in canvas units.
    Rect inkBox() {
        std::vector<uint8_t> px = renderer->readPixels();
        // The bounds start inside out, so the first bright pixel sets all four. A right edge still
        // at -1 afterwards means that no pixel qualified.
        int l = 1 << 30, r = -1, t = 1 << 30, b = -1;
        for (int y = 0; y < renderer->height(); ++y)
            for (int x = 0; x < renderer->width(); ++x) {
                const uint8_t* p = &px[size_t(y * renderer->width() + x) * 4];
                // Tests the red byte of each four-byte pixel. Ink must therefore be bright in red
                // and the backdrop dark in it; faint edge pixels below the limit are not counted.
                if (p[0] > 120) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
            }
        // With no ink the box is empty, which a caller has to rule out before it trusts the
        // position, as the width assertion in the alignment test does.
        if (r < 0) return {};
        float s = canvas->scaleFactor(), h = float(renderer->height());
        // Pixel rows run downwards and canvas units upwards, so the lowest inked row gives y. With
        // 960 rows and scale 0.5, b = 479 becomes (959 - 479) / 0.5 = 960. The added 1 counts both
        // end pixels: a single column is 2 units wide, not 0.
        return {l / s, (h - 1 - b) / s, (r - l + 1) / s, (b - t + 1) / s};
    }
};

// The 800-unit box is centred on 540 and so runs from 140 to 940. The slack of 2 units is one
// pixel. Without best fit, the resolved size is the requested one.
TEST_F(TextDrawTest, TextInksInsideItsRectangleByAlignment) {
    SceneObject& o = box(*root, "Label", {0, 0}, {800, 300});
    Text& t = o.addComponent<Text>();
    t.text = "Level 12";
    t.fontSize = 80;
    t.alignment = TextAnchor::MiddleRight;
    frame();
    Rect ink = inkBox();
    ASSERT_GT(ink.w, 100);
    EXPECT_GE(ink.x, 140 - 2);
    EXPECT_LE(ink.x + ink.w, 940 + 2);
    EXPECT_GT(ink.x, 540); // right-aligned: the ink starts past the middle
    EXPECT_NEAR(ink.y + ink.h * 0.5f, 960, 40);
    EXPECT_EQ(t.resolvedFontSize(), 80);
}

// Best fit picks a size between the two limits. The long sentence must come out below 120 and wrap
// inside x 240 to 840 and y 860 to 1060, with two pixels of slack.
TEST_F(TextDrawTest, BestFitShrinksALongTextIntoItsBox) {
    SceneObject& o = box(*root, "Message", {0, 0}, {600, 200});
    Text& t = o.addComponent<Text>();
    t.text = "You found every hidden word in this level and earned a key for your house";
    t.bestFit = true;
    t.bestFitMinSize = 10;
    t.bestFitMaxSize = 120;
    frame();
    EXPECT_GE(t.resolvedFontSize(), 10);
    EXPECT_LT(t.resolvedFontSize(), 120);
    Rect ink = inkBox();
    EXPECT_GT(ink.h, 60); // several lines
    EXPECT_GE(ink.x, 240 - 4);
    EXPECT_LE(ink.x + ink.w, 840 + 4);
    EXPECT_GE(ink.y, 860 - 4);
    EXPECT_LE(ink.y + ink.h, 1060 + 4);
    // The size is worked out again for the new text and does not stay at the shrunken value; two
    // letters fit at the maximum.
    t.text = "Hi";
    frame();
    EXPECT_EQ(t.resolvedFontSize(), 120);
}

TEST_F(TextDrawTest, AnOutlineWidensTheInk) {
    SceneObject& o = box(*root, "Title", {0, 0}, {1000, 300});
    Text& t = o.addComponent<Text>();
    t.text = "WORD";
    t.fontSize = 100;
    t.alignment = TextAnchor::MiddleCenter;
    frame();
    Rect plain = inkBox();
    // The outline has to be bright in red, or inkBox() would not count it. The growth asked for,
    // more than 8 units, is over four pixels, so rounding to whole pixels cannot produce it.
    t.outline = Text::Outline{Color::white(), 8};
    frame();
    Rect outlined = inkBox();
    EXPECT_GT(outlined.w, plain.w + 8);
    EXPECT_GT(outlined.h, plain.h + 8);
}

} // namespace
} // namespace wn

namespace wn {
namespace {

// A particle system must take its place among its siblings, neither behind nor in front of the
// whole canvas. The sparkle spans -200 to 200, the red panel below it -300 to 300, and the blue
// one above it 0 to 300.
TEST_F(DrawTest, ParticlesUnderACanvasDrawInTreeOrder) {
    solid(*root, "Under", {0, 0}, {600, 600}, kRed);
    SceneObject& fx = box(*root, "Sparkles", {0, 0}, {10, 10});
    ParticleSettings s;
    // Zero rate and speed, equal start and end values and a long life make the one emitted
    // particle a still, constant square, so fixed sample points can be used.
    s.rate = 0;
    s.speedMin = s.speedMax = 0;
    s.lifetimeMin = s.lifetimeMax = 100;
    s.sizeStart = s.sizeEnd = 400; // canvas units
    s.colorStart = s.colorEnd = Color::white();
    auto& ps = fx.addComponent<ParticleSystem>(s);
    ps.texture.clear(); // plain squares
    ps.playOnEnable = false;
    solid(*root, "Over", {150, 0}, {300, 600}, kBlue); // covers the right half of the sparkle
    frame();
    ps.emit(1);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(at(-100, 0)), Color::white())); // sparkle over the red panel
    EXPECT_TRUE(colorNear(pixelAt(at(100, 0)), kBlue));           // the later sibling over the sparkle
    EXPECT_TRUE(isRed(at(-250, 0)));                              // outside the sparkle
}

} // namespace
} // namespace wn
