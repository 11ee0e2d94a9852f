// The list helpers of the selection screen: snapping a list to an item,
// fitting a list, and the evenly spaced row or column.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "game/levels/DynamicContentSize.h"
#include "game/levels/LevelsParser.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

// Runs the list helpers inside a headless engine, because their results depend on real transforms
// and on work done at the end of a frame. The scene holds a parser and a canvas, and each test
// builds its own boxes under that canvas.
struct SelectionLayout : wn::test::HeadlessEngineTest {
    wn::SceneObject* canvas = nullptr;
    LevelsParser* parser = nullptr;

    SelectionLayout() : HeadlessEngineTest(wn::test::headlessConfig(0, 270, 480, false)) {}
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the engine is used.
        if (HasFatalFailure()) return;
        std::string why;
        // The factory runs during loadSceneNow, so both pointers are set only once that call has
        // succeeded.
        engine.scenes().registerScene("Lists", [this](wn::Scene& s) {
            parser = &s.createObject("LevelsParser").addComponent<LevelsParser>();
            canvas = &s.createObject("Canvas", true);
            canvas->addComponent<wn::Canvas>();
        });
        ASSERT_TRUE(engine.scenes().loadSceneNow("Lists", &why)) << why;
        engine.step(1.0 / 60.0);
    }
    // Adds a child with a rect transform at the given anchored position and size. The parent owns
    // it; the reference is for setting up and checking.
    static wn::SceneObject& box(wn::SceneObject& parent, const std::string& name, wn::Vec2 pos,
                                wn::Vec2 size) {
        wn::SceneObject& o = parent.addChild(name, true);
        o.rectTransform()->anchoredPosition = pos;
        o.rectTransform()->sizeDelta = size;
        return o;
    }
};

TEST_F(SelectionLayout, SnapToBringsTheTargetToTheScrollViewsOrigin) {
    wn::SceneObject& view = box(*canvas, "View", {100, -50}, {400, 400});
    wn::SceneObject& content = box(view, "Content", {0, 0}, {400, 1200});
    // Items pile up in the same content, which stays where the last snap left it, so later snaps
    // start from a content that has already moved.
    for (wn::Vec2 at : {wn::Vec2{0, 450}, wn::Vec2{-120, -300}, wn::Vec2{80, 20}}) {
        wn::SceneObject& item = box(content, "Item", at, {100, 100});
        parser->SnapTo(&item, &content, &view);
        // The item's position expressed in the view's own space; zero on both axes means it sits
        // on the view's origin, wherever the view itself lies.
        const wn::Vec3 p = view.transform().inverseTransformPoint(item.transform().position());
        EXPECT_NEAR(p.x, 0, 1e-3) << at.x << "," << at.y;
        EXPECT_NEAR(p.y, 0, 1e-3) << at.x << "," << at.y;
    }
    parser->SnapTo(nullptr, &content, &view); // nothing to snap to: harmless
}

TEST_F(SelectionLayout, SetTabsFitsTheChildrenThenPlacesALevelListAwayFromTheCurrentWorld) {
    wn::SceneObject& scroll = box(*canvas, "Scroll", {0, 0}, {600, 800});
    wn::SceneObject& holder = box(scroll, "LevelPacksHolder", {30, 0}, {600, 900});
    holder.addComponent<wn::ContentSizeFitter>();
    wn::SceneObject& row = box(holder, "Row", {0, 0}, {500, 20});
    box(row, "Inner", {0, 0}, {480, 260});
    // A world other than the player's current one.
    LevelsParser::selectedPack = parser->lastUnlockedPack;
    // One world past the player's own, so the list is placed by the fixed rule checked below.
    LevelsParser::selectedWorld = parser->lastUnlockedWorld + 1;
    parser->SetTabs(&holder);
    // The results are read only after a few frames, which leaves time for layout that is not done
    // within the call.
    for (int i = 0; i < 3; ++i)
        engine.step(1.0 / 60.0);
    // The row grows from 20 to its child's height of 260 but keeps its own width of 500, although
    // the child is only 480 wide.
    EXPECT_FLOAT_EQ(row.rectTransform()->size().y, 260);
    EXPECT_FLOAT_EQ(row.rectTransform()->size().x, 500);
    // Half the holder's height down, then 200 up: -450 + 200 = -250. The horizontal position stays
    // at 30.
    EXPECT_FLOAT_EQ(holder.rectTransform()->anchoredPosition.y, -0.5f * 900 + 200);
    EXPECT_FLOAT_EQ(holder.rectTransform()->anchoredPosition.x, 30);
}

// Spacing goes between the items and also at both ends, so n items need n + 1 gaps. For the row, 4
// x 10 + 3 x 100 = 340, and the first centre is 170 - 10 - 50 = 110, followed by 0 and -110. For
// the column the length is 260 and the centres are 60 and -60.
TEST_F(SelectionLayout, DynamicContentSizeSpacesItemsEvenly) {
    struct Case {
        bool vertical;
        float spacing;
        int items;
        float length;
        float first;
    };
    const Case cases[] = {
        {false, 10, 3, 10 * 4 + 100 * 3, 340.0f / 2 - 10 - 50}, // a row: first on the right
        {true, 20, 2, 20 * 3 + 100 * 2, 260.0f / 2 - 20 - 50},  // a column: first at the top
        {false, 0, 1, 100, 0},
    };
    for (const Case& c : cases) {
        wn::SceneObject& strip = box(*canvas, "Strip", {0, 0}, {50, 50});
        for (int i = 0; i < c.items; ++i) {
            // The offset of 5 and the uneven scales are there to be undone: the layout must bring
            // the cross axis to 0 and the scale to 1.
            wn::SceneObject& item = box(strip, "Item", {5, 5}, {100, 100});
            item.transform().setLocalScale(i == 0 ? 0.5f : 2.0f);
        }
        DynamicContentSize& d = strip.addComponent<DynamicContentSize>();
        d.isVertical = c.vertical;
        d.itemSpacing = c.spacing;
        d.SetSizeAndChildern();
        EXPECT_TRUE(strip.rectTransform()->size() == (wn::Vec2{50, 50}))
            << "laid out only at the end of the frame";
        engine.step(1.0 / 60.0);
        SCOPED_TRACE(c.items);
        const wn::Vec2 size = strip.rectTransform()->size();
        EXPECT_FLOAT_EQ(c.vertical ? size.y : size.x, c.length);
        // Taken from the items' unscaled size, so the first item's scale of 0.5 does not turn it
        // into 50.
        EXPECT_FLOAT_EQ(d.itemSize, 100);
        for (int k = 0; k < c.items; ++k) {
            wn::RectTransform* rt = strip.child(k)->rectTransform();
            // Each further item lies one item length plus one gap lower along the axis.
            const float along = c.first - float(k) * (c.spacing + 100);
            EXPECT_FLOAT_EQ(c.vertical ? rt->anchoredPosition.y : rt->anchoredPosition.x, along);
            EXPECT_FLOAT_EQ(c.vertical ? rt->anchoredPosition.x : rt->anchoredPosition.y, 0);
            EXPECT_FLOAT_EQ(rt->localScale().x, 1);
        }
        // Removes the strip and lets a frame pass before the next case builds its own under the
        // same canvas.
        strip.destroy();
        engine.step(1.0 / 60.0);
    }
}

} // namespace
