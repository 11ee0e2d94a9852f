/*
 * Checks the arithmetic of the layout components. Each test builds a container with children of
 * known preferred sizes, runs ui.layout(scenes) and compares the resulting rectangles with sums
 * worked out by hand. Rectangles of placed children are first converted to top-left coordinates,
 * so padding and spacing can be added up directly. The later tests combine groups with a size
 * fitter and with text, where a parent's size depends on its children and text height depends on
 * width; one layout call must settle all of it.
 */
#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

namespace wn {
namespace {

using test::UiFixture;

// Rectangle of a child in its parent's top-left based coordinates (x right, y down),
// which is how layout numbers are easiest to read.
Rect fromTopLeft(RectTransform& child) {
    // The child must sit directly under a RectTransform. Rotation and scale are not taken into
    // account, only position and size.
    RectTransform* parent = child.parent()->asRect();
    Rect pr = parent->rect();
    Rect r = child.rect();
    Vec3 lp = child.localPosition();
    // rect() is measured from an object's own pivot, so adding the child's local position puts it
    // in the parent's pivot space and any pivots work. For a centred 400 x 600 parent, a centred
    // 100 x 50 child at (-140, 245) gives left -140 - 50 + 200 = 10.
    float left = lp.x + r.x - pr.x;
    // Both terms are top edges with y up, so their difference is the distance down. In the same
    // example it is 300 - (245 - 25 + 50) = 30.
    float top = (pr.y + pr.h) - (lp.y + r.y + r.h);
    return {left, top, r.w, r.h};
}

void expectRect(RectTransform& rt, Rect want) {
    Rect got = fromTopLeft(rt);
    // Adds the child's name to a failure, which otherwise would not tell which rectangle in a loop
    // was wrong.
    SCOPED_TRACE(rt.object().name());
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}

// Adds a LayoutElement with the given preferences and returns it for further settings. Callers
// pass -1 for an axis on which they state no preference, as the text test does to override width
// and leave height to the text.
LayoutElement& sized(SceneObject& o, float prefW, float prefH) {
    auto& le = o.addComponent<LayoutElement>();
    le.preferredWidth = prefW;
    le.preferredHeight = prefH;
    return le;
}

// The flags come in the order height then width, control before expand, and the brace lists below
// depend on that order.
struct VerticalCase {
    const char* name;
    bool controlHeight, forceExpandHeight, controlWidth, forceExpandWidth;
    TextAnchor align;
    std::vector<Rect> expected; // the three children, from the group's top-left
};

class VerticalLayout : public UiFixture, public ::testing::WithParamInterface<VerticalCase> {};

// A 400 x 600 column with padding 10/20/30/40 (left/right/top/bottom), spacing 5,
// and children preferring 100x50, 200x80 and 150x60.
TEST_P(VerticalLayout, PlacesChildrenByPreferredSizesPaddingAndSpacing) {
    const VerticalCase& vc = GetParam();
    openScreen(1080, 1920);
    SceneObject& group = box(*root, "Group", {0, 0}, {400, 600});
    auto& v = group.addComponent<VerticalLayoutGroup>();
    v.padding = {10, 20, 30, 40};
    v.spacing = 5;
    v.childControlHeight = vc.controlHeight;
    v.childForceExpandHeight = vc.forceExpandHeight;
    v.childControlWidth = vc.controlWidth;
    v.childForceExpandWidth = vc.forceExpandWidth;
    v.childAlignment = vc.align;
    Vec2 prefs[3] = {{100, 50}, {200, 80}, {150, 60}};
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) {
        // Each child's actual size equals its preferred size. In the case without size control the
        // group keeps the actual size, so the same numbers apply there.
        SceneObject& k = box(group, "Child" + std::to_string(i), {0, 0}, prefs[i]);
        sized(k, prefs[i].x, prefs[i].y);
        kids.push_back(k.rectTransform());
    }
    ui.layout(scenes);
    for (int i = 0; i < 3; ++i)
        expectRect(*kids[size_t(i)], vc.expected[size_t(i)]);
    // The preferred height is 270, padding and spacing included, and the width 230, from the
    // widest child. Neither depends on the flags, so this holds for all the cases.
    EXPECT_FLOAT_EQ(v.preferredHeight(), 30 + 50 + 5 + 80 + 5 + 60 + 40);
    EXPECT_FLOAT_EQ(v.preferredWidth(), 10 + 200 + 20);
}

// Going down the column, tops are 30, then 30 + 50 + 5 = 85, then 85 + 80 + 5 = 170. Controlled
// widths stay at the preferred value unless width expansion stretches them to 400 - 30 = 370. With
// expanded heights each child gains 110, so the last starts at 390, is 170 tall and ends at 560,
// just above the bottom padding of 40. In the centred case the free space is halved: (530 - 200) /
// 2 = 165 down, and (370 - 100) / 2 = 135 across for the first child.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerticalLayout,
    ::testing::Values(
        // Preferred heights, no expansion: stacked from the top; widths fill the inner 370.
        VerticalCase{"ControlNoExpand",
                     true,
                     false,
                     true,
                     false,
                     TextAnchor::UpperLeft,
                     {{10, 30, 100, 50}, {10, 85, 200, 80}, {10, 170, 150, 60}}},
        VerticalCase{"ControlStretchWidth",
                     true,
                     false,
                     true,
                     true,
                     TextAnchor::UpperLeft,
                     {{10, 30, 370, 50}, {10, 85, 370, 80}, {10, 170, 370, 60}}},
        // 600 - 70 padding - 10 spacing - 190 preferred = 330 spare, shared equally.
        VerticalCase{"ExpandHeights",
                     true,
                     true,
                     true,
                     false,
                     TextAnchor::UpperLeft,
                     {{10, 30, 100, 50 + 330.0f / 3},
                      {10, 85 + 330.0f / 3, 200, 80 + 330.0f / 3},
                      {10, 170 + 2 * 330.0f / 3, 150, 60 + 330.0f / 3}}},
        // Sizes left alone; the block of 200 units is centred in the inner 530 x 370.
        VerticalCase{"CentredWithoutControl",
                     false,
                     false,
                     false,
                     false,
                     TextAnchor::MiddleCenter,
                     {{10 + 135, 30 + 165, 100, 50},
                      {10 + 85, 30 + 165 + 55, 200, 80},
                      {10 + 110, 30 + 165 + 140, 150, 60}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, HorizontalLayoutSharesSurplusByFlexibleWidth) {
    openScreen(1080, 1920);
    SceneObject& row = box(*root, "Row", {0, 0}, {1000, 100});
    auto& h = row.addComponent<HorizontalLayoutGroup>();
    h.padding = Padding::all(10);
    h.spacing = 20;
    // Forced expansion would give A a share too. With it off, just the children that state a
    // flexible width divide the surplus.
    h.childForceExpandWidth = false;
    h.childForceExpandHeight = false;
    auto& a = sized(box(row, "A", {}, {}), 100, 40);
    auto& b = sized(box(row, "B", {}, {}), 200, 40);
    b.flexibleWidth = 1;
    auto& c = sized(box(row, "C", {}, {}), 100, 40);
    c.flexibleWidth = 3;
    ui.layout(scenes);
    // 1000 - 20 padding - 40 spacing - 400 preferred = 540 spare: B gets 135, C 405.
    expectRect(*a.rectTransform(), {10, 10, 100, 40});
    // B starts after the padding, A and one space (10 + 100 + 20) and is 200 + 135 wide. C then
    // starts at 485, is 100 + 405 wide and ends at 990, exactly at the right padding.
    expectRect(*b.rectTransform(), {130, 10, 335, 40});
    expectRect(*c.rectTransform(), {485, 10, 505, 40});
}

// The row offers 300 where the children would like 400 and need at least 200. Each gets its
// minimum plus the same fraction of the way to its preference: 100 + 0.5 * 100 = 150.
TEST_F(UiFixture, HorizontalLayoutShrinksTowardsMinimumWhenShort) {
    openScreen(1080, 1920);
    SceneObject& row = box(*root, "Row", {0, 0}, {300, 100});
    auto& h = row.addComponent<HorizontalLayoutGroup>();
    h.childForceExpandWidth = false;
    std::vector<LayoutElement*> els;
    for (int i = 0; i < 2; ++i) {
        auto& e = sized(box(row, "E" + std::to_string(i), {}, {}), 200, 50);
        e.minWidth = 100;
        els.push_back(&e);
    }
    ui.layout(scenes);
    // Half way from the minimum total (200) to the preferred total (400).
    EXPECT_NEAR(els[0]->rectTransform()->size().x, 150, 0.01f);
    EXPECT_NEAR(els[1]->rectTransform()->size().x, 150, 0.01f);
}

TEST_F(UiFixture, GridWithFixedColumnsFillsRowsAndReportsItsSize) {
    openScreen(1080, 1920);
    SceneObject& grid = box(*root, "Grid", {0, 0}, {600, 600});
    auto& g = grid.addComponent<GridLayoutGroup>();
    g.cellSize = {100, 80};
    g.spacing = {10, 20};
    g.padding = {5, 5, 15, 15};
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    g.childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(box(grid, "Cell" + std::to_string(i), {}, {}).rectTransform());
    ui.layout(scenes);
    // Three columns take 320 units; centred in the inner 590 they start at 5 + 135.
    const float left = 5 + (590 - 320) * 0.5f;
    expectRect(*cells[0], {left, 15, 100, 80});
    expectRect(*cells[2], {left + 220, 15, 100, 80});
    expectRect(*cells[3], {left, 115, 100, 80});
    // The seventh cell is alone in the third row and starts at the left of the block: centring
    // applies to the three-column block, not to each row.
    expectRect(*cells[6], {left, 215, 100, 80});
    EXPECT_FLOAT_EQ(g.preferredWidth(), 10 + 320);
    EXPECT_FLOAT_EQ(g.preferredHeight(), 30 + 3 * 80 + 2 * 20);
}

// Fixing the number of rows sets only how many columns there are, here three for five cells. Cells
// still run along a row first, so the fourth one begins the second row.
TEST_F(UiFixture, GridWithFixedRowsRunsLeftToRight) {
    openScreen(1080, 1920);
    SceneObject& grid = box(*root, "Grid", {0, 0}, {1000, 200});
    auto& g = grid.addComponent<GridLayoutGroup>();
    g.cellSize = {50, 50};
    g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    g.constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(box(grid, "Cell" + std::to_string(i), {}, {}).rectTransform());
    ui.layout(scenes);
    EXPECT_FLOAT_EQ(g.preferredWidth(), 150); // ceil(5 / 2) columns
    expectRect(*cells[2], {100, 0, 50, 50});
    expectRect(*cells[3], {0, 50, 50, 50});
}

// The usual scroll-view content: a column that grows with its items, inside a
// column, with an item hidden and one ignoring layout.
TEST_F(UiFixture, ContentSizeFitterGrowsWithItsListInTheSameFrame) {
    openScreen(1080, 1920);
    SceneObject& content = root->addChild("Content", true);
    RectTransform& crt = *content.rectTransform();
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.pivot = {0.5f, 1};
    crt.sizeDelta = {0, 0};
    auto& v = content.addComponent<VerticalLayoutGroup>();
    // Top and bottom padding only, so the heights below count 20 for padding.
    v.padding = {0, 0, 10, 10};
    v.spacing = 4;
    v.childForceExpandHeight = false;
    auto& fit = content.addComponent<ContentSizeFitter>();
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i)
        sized(box(content, "Item" + std::to_string(i), {}, {}), -1, 100);
    // An inactive item takes neither height nor a space, so four of the five items count, with
    // three spaces between them: 432 in all.
    content.findOptional("Item3")->setActive(false);
    // Ignored by the group: its preferred 500 is not added to the column and its own height stays
    // at 50.
    sized(box(content, "Overlay", {}, {50, 50}), -1, 500).ignoreLayout = true;
    ui.layout(scenes);
    EXPECT_NEAR(crt.size().y, 10 + 4 * 100 + 3 * 4 + 10, 0.01f);
    EXPECT_NEAR(crt.size().x, 1080, 0.01f); // the horizontal fit is left to the anchors
    EXPECT_NEAR(content.findOptional("Overlay")->rectTransform()->size().y, 50, 0.01f);

    // A fifth counted item adds 100 and one more space, giving 536.
    sized(box(content, "Item5", {}, {}), -1, 100);
    ui.layout(scenes);
    EXPECT_NEAR(crt.size().y, 10 + 5 * 100 + 4 * 4 + 10, 0.01f);

    // Turned off, the fitter leaves the size as it is; turned back on it refits.
    fit.setEnabled(false);
    crt.sizeDelta.y = 42;
    ui.layout(scenes);
    EXPECT_NEAR(crt.size().y, 42, 0.01f);
    fit.setEnabled(true);
    ui.layout(scenes);
    EXPECT_NEAR(crt.size().y, 536, 0.01f);
}

// Word tiles in a row: each tile's text asks for its width, the row sums them,
// and an explicit preferred width (as the equal-width pass sets) overrides the text.
TEST_F(UiFixture, TextPreferredWidthsDriveARowOfTiles) {
    openScreen(1080, 1920, true);
    SceneObject& row = box(*root, "Row", {0, 0}, {10, 100});
    auto& h = row.addComponent<HorizontalLayoutGroup>();
    h.spacing = 10;
    h.childForceExpandWidth = false;
    // The row starts 10 units wide. Its final width has to come from the children, which the
    // fitter can do only after their widths are known.
    row.addComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Text*> texts;
    for (const char* word : {"I", "WWWW"}) {
        Text& t = box(row, word, {}, {}).addComponent<Text>();
        t.text = word;
        t.fontSize = 60;
        // Without wrapping the tile asks for the width of its whole word.
        t.wrap = false;
        texts.push_back(&t);
    }
    ui.layout(scenes);
    float w0 = texts[0]->rectTransform()->size().x, w1 = texts[1]->rectTransform()->size().x;
    EXPECT_GT(w0, 5);
    EXPECT_GT(w1, 3 * w0);
    EXPECT_NEAR(row.rectTransform()->size().x, w0 + w1 + 10, 0.01f);

    // The text is unchanged, but the stated width wins over the measured one: 90 + 10 + 90 = 190.
    for (Text* t : texts)
        sized(t->object(), 90, -1);
    ui.layout(scenes);
    EXPECT_NEAR(texts[0]->rectTransform()->size().x, 90, 0.01f);
    EXPECT_NEAR(row.rectTransform()->size().x, 190, 0.01f);
}

// Height depends on how the text wraps, so the column's width must reach the text before its
// height is measured, and the fitter then takes that height.
TEST_F(UiFixture, WrappedTextGetsTallerWhenItsColumnNarrows) {
    openScreen(1080, 1920, true);
    SceneObject& col = box(*root, "Column", {0, 0}, {900, 100});
    auto& v = col.addComponent<VerticalLayoutGroup>();
    v.childForceExpandHeight = false;
    col.addComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text& t = box(col, "Body", {}, {}).addComponent<Text>();
    t.text = "Find every word hidden in the letters to fill the grid";
    t.fontSize = 40;
    ui.layout(scenes);
    float wide = col.rectTransform()->size().y;
    // The fitter controls height alone, so this width is kept. At a third of the width the text
    // needs more lines.
    col.rectTransform()->sizeDelta.x = 300;
    ui.layout(scenes);
    float narrow = col.rectTransform()->size().y;
    // Guards the comparison below, which two heights of zero would also satisfy.
    EXPECT_GT(wide, 30);
    EXPECT_GE(narrow, wide * 1.5f);
}

} // namespace
} // namespace wn
