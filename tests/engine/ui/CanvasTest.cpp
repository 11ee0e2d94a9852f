#include "UiTestSupport.h"

namespace wn {
namespace {

using test::UiFixture;

struct ScreenCase {
    const char* name;
    int w, h;
    float scale; // pixels per unit
    Vec2 canvas; // units
};

class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, ReferenceFitsAndEdgesFollowTheScreen) {
    const ScreenCase& sc = GetParam();
    openScreen(sc.w, sc.h);
    // A header pinned to the top edge and a bar pinned to the bottom-right corner.
    SceneObject& header = root->addChild("Header", true);
    RectTransform& hr = *header.rectTransform();
    hr.anchorMin = {0, 1};
    hr.anchorMax = {1, 1};
    hr.pivot = {0.5f, 1};
    hr.sizeDelta = {0, 200};
    SceneObject& corner = root->addChild("Corner", true);
    RectTransform& cr = *corner.rectTransform();
    cr.anchorMin = cr.anchorMax = cr.pivot = {1, 0};
    cr.sizeDelta = {100, 100};
    ui.layout(scenes);

    EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x, sc.canvas.x, 0.5f);
    EXPECT_NEAR(canvas->size().y, sc.canvas.y, 0.5f);
    // The whole reference rectangle fits, and one side matches it exactly.
    EXPECT_GE(canvas->size().x + 0.5f, 1080);
    EXPECT_GE(canvas->size().y + 0.5f, 1920);
    EXPECT_TRUE(std::fabs(canvas->size().x - 1080) < 0.5f || std::fabs(canvas->size().y - 1920) < 0.5f);
    // Units are square: the same pixels across and down.
    Vec2 unitX = canvas->canvasToScreen({1, 0}), unitY = canvas->canvasToScreen({0, 1});
    EXPECT_FLOAT_EQ(unitX.x, unitY.y);

    Rect headerWorld = hr.worldRect();
    EXPECT_NEAR(headerWorld.y + headerWorld.h, canvas->size().y, 0.01f);
    EXPECT_NEAR(headerWorld.w, canvas->size().x, 0.01f);
    Vec2 headerTopPx = canvas->canvasToScreen({0, headerWorld.y + headerWorld.h});
    EXPECT_NEAR(headerTopPx.y, float(sc.h), 0.01f);
    Rect cornerWorld = cr.worldRect();
    Vec2 cornerPx = canvas->canvasToScreen({cornerWorld.x + cornerWorld.w, cornerWorld.y});
    EXPECT_NEAR(cornerPx.x, float(sc.w), 0.01f);
    EXPECT_NEAR(cornerPx.y, 0, 0.01f);

    // Conversions round-trip, and the reference rectangle sits in the middle.
    Vec2 p{321, 1234};
    Vec2 back = canvas->screenToCanvas(canvas->canvasToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    Vec2 mid = canvas->referenceToScreen({540, 960});
    EXPECT_NEAR(mid.x, sc.w * 0.5f, 0.01f);
    EXPECT_NEAR(mid.y, sc.h * 0.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScreenCase{"Phone9x16", 1080, 1920, 1.0f, {1080, 1920}},
                                           ScreenCase{"SmallWindow9x16", 540, 960, 0.5f, {1080, 1920}},
                                           ScreenCase{"TallPhone9x19_5", 1080, 2340, 1.0f, {1080, 2340}},
                                           ScreenCase{"Tablet3x4", 1536, 2048, 2048.0f / 1920, {1440, 1920}},
                                           ScreenCase{
                                               "Landscape", 1920, 1080, 1080.0f / 1920, {3413.33f, 1920}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ConstantPixelSizeCanvasMeasuresInPixels) {
    openScreen(800, 600);
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    ui.layout(scenes);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    EXPECT_EQ(canvas->size(), (Vec2{800, 600}));
}

// Rectangles through three levels of anchors: a stretched panel with margins,
// a column pinned to its left edge, and a badge at the column's top-right corner.
TEST_F(UiFixture, NestedAnchorsResolveToTheExpectedWorldRectangles) {
    openScreen(1080, 1920);
    SceneObject& panel = root->addChild("Panel", true);
    RectTransform& p = *panel.rectTransform();
    p.stretchToParent();
    p.setOffsetMin({40, 100});
    p.setOffsetMax({-40, -300});
    SceneObject& column = panel.addChild("Column", true);
    RectTransform& c = *column.rectTransform();
    c.anchorMin = {0, 0};
    c.anchorMax = {0, 1};
    c.pivot = {0, 0.5f};
    c.anchoredPosition = {20, 0};
    c.sizeDelta = {300, -40};
    SceneObject& badge = column.addChild("Badge", true);
    RectTransform& b = *badge.rectTransform();
    b.anchorMin = b.anchorMax = {1, 1};
    b.pivot = {0.5f, 0.5f};
    b.sizeDelta = {60, 60};
    ui.layout(scenes);

    struct Expect {
        RectTransform* rt;
        Rect world;
    } cases[] = {
        {&p, {40, 100, 1000, 1520}},
        {&c, {60, 120, 300, 1480}},
        {&b, {330, 1570, 60, 60}},
    };
    for (const auto& e : cases) {
        Rect r = e.rt->worldRect();
        SCOPED_TRACE(e.rt->object().name());
        EXPECT_NEAR(r.x, e.world.x, 0.01f);
        EXPECT_NEAR(r.y, e.world.y, 0.01f);
        EXPECT_NEAR(r.w, e.world.w, 0.01f);
        EXPECT_NEAR(r.h, e.world.h, 0.01f);
    }
    // The same on a taller phone: the stretched parts grow, the pinned badge follows the top.
    ctx.screenHeight = 2340;
    ui.layout(scenes);
    EXPECT_NEAR(p.worldRect().h, 1520 + 420, 0.01f);
    EXPECT_NEAR(b.worldRect().y, 1570 + 420, 0.01f);

    Vec2 centre;
    ASSERT_TRUE(ui.objectScreenCenter(badge, centre));
    EXPECT_NEAR(centre.x, 360, 0.01f);
    EXPECT_NEAR(centre.y, 1600 + 420, 0.01f);
}

} // namespace
} // namespace wn
