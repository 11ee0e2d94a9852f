/*
 * Drives the UI with simulated pointer input and checks which element reacts. Buttons made by the
 * fixture append their name to a shared list when clicked, so a test reads both who was clicked
 * and in what order. The canvas has a scale of 1, and the gesture helpers take canvas points,
 * while ui.objectAt and the input object take screen points made with px(). The scroll tests build
 * a list on top of the same fixture and check how a gesture is split between dragging the list and
 * clicking an item.
 */
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <string>
#include <vector>

namespace wn {
namespace {

class EventTest : public test::UiFixture {
  protected:
    void SetUp() override { openScreen(1080, 1920); }
    // The callback is static and outlives a test. One test stores a lambda there that refers to
    // its own local vector, so it must be cleared before another test's click could call it.
    ~EventTest() override { Button::onAnyClick = nullptr; }

    // A button with an image, recording its clicks as its name.
    Button& button(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
        // The image goes on first so that the button's object has something for the pointer to
        // hit. The object is then found again by name, so names must be unique under one parent.
        solid(parent, name, pos, size, Color::white());
        SceneObject& o = *parent.findOptional(name);
        Button& b = o.addComponent<Button>();
        // The name is captured by value because the parameter is gone by the time a click arrives;
        // the fixture outlives its buttons' use in the test.
        b.onClick.addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Canvas points (the canvas is 1080 x 1920 at scale 1, centred children).
    static Vec2 at(float x, float y) { return {540 + x, 960 + y}; }

    std::vector<std::string> clicks;
};

// Front covers x 0 to 200 and Back -200 to 200, so 150 hits both and -150 hits Back alone. The
// point at (900, 900) is off the canvas to the right and finds nothing.
TEST_F(EventTest, TheTopmostTargetTakesTheClick) {
    button(*root, "Back", {0, 0}, {400, 400});
    button(*root, "Front", {100, 0}, {200, 200});
    tap(at(150, 0));  // over both
    tap(at(-150, 0)); // only the back one
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(ui.objectAt(px(at(150, 0))), root->findOptional("Front"));
    EXPECT_EQ(ui.objectAt(px(at(900, 900))), nullptr);
}

// The label is what the pointer hits, but it has no click handling of its own, so the click passes
// up to the parent button.
TEST_F(EventTest, AClickOnAChildLabelReachesTheButton) {
    Button& b = button(*root, "Play", {0, 0}, {300, 120});
    SceneObject& label = box(b.object(), "Label", {0, 0}, {200, 80});
    label.addComponent<Text>().text = "Play";
    tap(at(0, 0));
    EXPECT_EQ(ui.objectAt(px(at(0, 0))), &label);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

// The same tap is tried under three group settings. Inside lies over Behind, so the name recorded
// shows whether the popup was skipped, blocked the tap or acted on it.
TEST_F(EventTest, CanvasGroupsDecideWhatTheLayersBelowReceive) {
    button(*root, "Behind", {0, 0}, {400, 400});
    SceneObject& popup = box(*root, "Popup", {0, 0}, {400, 400});
    auto& group = popup.addComponent<CanvasGroup>();
    button(popup, "Inside", {0, 0}, {200, 200});

    group.blocksRaycasts = false; // a fading popup lets taps through
    tap(at(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Behind"}));
    // Skipping the popup does not mean missing the UI: Behind still catches the pointer.
    EXPECT_TRUE(input.isPointerOverUi());

    clicks.clear();
    group.blocksRaycasts = true;
    group.interactable = false; // a locked popup swallows taps without acting
    tap(at(0, 0));
    EXPECT_TRUE(clicks.empty());

    group.interactable = true;
    tap(at(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Inside"}));
}

// While the button is not interactable, neither its own listeners nor the static callback may run.
// Once it is, onAnyClick runs before the onClick listeners, which gives "click:Buy" and then
// "after".
TEST_F(EventTest, ANonInteractableButtonGetsNoClickAndNoClickSound) {
    std::vector<std::string> sounds;
    Button::onAnyClick = [&](Button& b) { sounds.push_back("click:" + b.object().name()); };
    Button& b = button(*root, "Buy", {0, 0}, {300, 120});
    b.onClick.addListener([&] { sounds.push_back("after"); });
    b.interactable = false;
    tap(at(0, 0));
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(sounds.empty());
    b.interactable = true;
    tap(at(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Buy"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"click:Buy", "after"}));
}

TEST_F(EventTest, InactiveObjectsReceiveNothing) {
    button(*root, "Behind", {0, 0}, {400, 400});
    SceneObject& holder = box(*root, "Holder", {0, 0}, {400, 400});
    Button& hidden = button(holder, "Hidden", {0, 0}, {200, 200});
    // An inactive parent takes its whole subtree out of hit testing, so both taps fall through to
    // Behind.
    holder.setActive(false);
    tap(at(0, 0));
    hidden.object().setActive(true); // still under an inactive parent
    tap(at(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Behind", "Behind"}));
    holder.setActive(true);
    hidden.setEnabled(false); // the image still catches the tap; the button does not act
    tap(at(0, 0));
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventTest, PressAndReleaseMustHappenOnTheSameElement) {
    button(*root, "A", {-200, 0}, {200, 200});
    button(*root, "B", {200, 0}, {200, 200});
    // The press lands on A and the release on B. Neither may be clicked: A lost the pointer and B
    // never saw the press.
    press(at(-200, 0));
    moveTo(at(200, 0));
    release(at(200, 0));
    EXPECT_TRUE(clicks.empty());
    // Wandering off and coming back before letting go still counts.
    press(at(-200, 0));
    moveTo(at(0, 300));
    moveTo(at(-210, 10));
    release(at(-210, 10));
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

// All three events are queued before a single frame() runs. They have to be handled in order;
// looking just at the pointer's final state would show it up and lose the tap.
TEST_F(EventTest, PressAndReleaseInOneFrameIsAClick) {
    button(*root, "Quick", {0, 0}, {200, 200});
    input.pointerMoveTo(px(at(0, 0)));
    input.pointerDownAt(px(at(0, 0)));
    input.pointerUpAt(px(at(0, 0)));
    frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Quick"}));
}

TEST_F(EventTest, AButtonDipsWhilePressedAndRecovers) {
    Button& b = button(*root, "Dip", {0, 0}, {200, 200});
    Graphic* g = b.targetGraphic();
    ASSERT_NE(g, nullptr);
    press(at(0, 0));
    // The dip is animated, so 30 frames are run to let scale and tint settle before they are
    // compared with their end values.
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(b.isPressed());
    EXPECT_NEAR(b.visualScale(), b.pressScale, 1e-3f);
    EXPECT_NEAR(g->tint().r, b.pressedColor.r, 1e-3f);
    EXPECT_EQ(g->color, Color::white()); // the game's colour is untouched
    release(at(0, 0));
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_NEAR(b.visualScale(), 1, 1e-3f);
    EXPECT_NEAR(g->tint().r, 1, 1e-3f);
    // Disabling changes the tint without any pointer event, again over several frames.
    b.interactable = false;
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_NEAR(g->tint().a, b.disabledColor.a, 1e-3f);
}

// The overlay starts on top with order 10. Raising the first canvas to 20 reverses this, so the
// order is compared at the time of the tap and not fixed when the canvases are created.
TEST_F(EventTest, HigherSortingOrderCanvasIsOnTop) {
    SceneObject& overlayRoot = scene().createObject("Overlay", true);
    overlayRoot.addComponent<Canvas>().sortingOrder = 10;
    button(overlayRoot, "OverlayButton", {0, 0}, {200, 200});
    button(*root, "Under", {0, 0}, {200, 200});
    // The overlay canvas was added after the screen was opened, so it is laid out before being
    // tapped.
    ui.layout(scenes);
    tap(at(0, 0));
    canvas->sortingOrder = 20;
    tap(at(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"OverlayButton", "Under"}));
}

// The tabs sit at x -200, 0 and 200, so a tap at the centre lands on Tab1.
TEST_F(EventTest, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    SceneObject& groupObj = box(*root, "Tabs", {0, 0}, {600, 200});
    auto& group = groupObj.addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        std::string name = "Tab" + std::to_string(i);
        solid(groupObj, name, {-200.0f + 200 * i, 0}, {180, 180}, Color::white());
        SceneObject& o = *groupObj.findOptional(name);
        Image& check = solid(o, "Check", {0, 0}, {60, 60}, Color::black());
        // Keeps the check mark out of hit testing, so the tab's own image is what the tap finds.
        check.raycastTarget = false;
        Toggle& t = o.addComponent<Toggle>();
        t.setGraphic(&check);
        t.onValueChanged.addListener(
            [&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
        t.setGroup(&group);
        toggles.push_back(&t);
    }
    // Sets the starting state without a callback; otherwise changes would already hold an entry
    // when the first tap is checked.
    toggles[0]->setIsOnWithoutNotify(true);
    EXPECT_TRUE(toggles[0]->graphic()->enabled());
    EXPECT_FALSE(toggles[1]->graphic()->enabled());

    tap(at(0, 0)); // Tab1
    // The tab that was on reports off before the tapped one reports on, and each reports once.
    EXPECT_EQ(changes, (std::vector<std::string>{"Tab0-", "Tab1+"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[1]->graphic()->enabled());
    EXPECT_FALSE(toggles[0]->graphic()->enabled());

    changes.clear();
    tap(at(0, 0)); // the one that is on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(changes.empty());

    // With this set, the group accepts having no toggle on, so the same tap that was ignored above
    // now switches Tab1 off.
    group.allowSwitchOff = true;
    tap(at(0, 0));
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"Tab1-"}));
}

// A list the way the selection screens build it: a scroll view, a viewport that
// clips, content anchored to the top, and buttons as items.
class ScrollTest : public EventTest {
  protected:
    void SetUp() override {
        // The base has to run first: it opens the screen that provides root.
        EventTest::SetUp();
        SceneObject& view = box(*root, "Scroll", {0, 0}, {600, 800});
        // Gives the view a surface of its own. Items are 180 tall and 200 apart, so a press in the
        // 20-unit space between two of them, such as at(0, 0), lands here and can still drag the
        // list.
        view.addComponent<Image>();
        scroll = &view.addComponent<ScrollRect>();
        scroll->horizontal = false;
        SceneObject& viewport = view.addChild("Viewport", true);
        viewport.rectTransform()->stretchToParent();
        SceneObject& content = viewport.addChild("Content", true);
        RectTransform& c = *content.rectTransform();
        // Pinned to the viewport's top edge and as wide as the viewport. anchoredPosition.y is
        // therefore how far the list has scrolled: 0 at the top, and 1200 at the bottom (2000 of
        // content less 800 of view).
        c.anchorMin = {0, 1};
        c.anchorMax = {1, 1};
        c.pivot = {0.5f, 1};
        c.sizeDelta = {0, 2000};
        scroll->setViewport(&viewport);
        scroll->setContent(&content);
        scroll->onValueChanged.addListener([this](Vec2 p) { changes.push_back(p.y); });
        // Items every 200 units from the top; item k's centre is 100 + 200k below the top.
        for (int k = 0; k < 10; ++k) {
            Button& b = button(content, "Item" + std::to_string(k), {0, 0}, {500, 180});
            RectTransform& r = *b.rectTransform();
            r.anchorMin = r.anchorMax = {0.5f, 1};
            r.anchoredPosition = {0, -100.0f - 200 * k};
        }
        frame();
    }
    float contentY() { return scroll->content()->anchoredPosition.y; }

    ScrollRect* scroll = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollTest, ADragOnAnItemScrollsTheListWithoutClickingIt) {
    scroll->inertia = false;                               // no coasting, so the numbers are exact
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f); // at the top
    press(at(0, 100));                                     // on Item1
    for (int i = 1; i <= 10; ++i)
        moveTo(at(0, 100 + 30.0f * i));
    release(at(0, 400));
    // The list moved with the finger, so Item1 is still under it at release. The click is dropped
    // because a drag began, not because the target changed.
    EXPECT_TRUE(clicks.empty());
    // The drag begins after the first step (past the threshold) and follows from there.
    EXPECT_NEAR(contentY(), 270, 1e-3f);
    // 1200 units are hidden; 270 of them are now above the view.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1 - 270.0f / 1200, 1e-4f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), 1 - 270.0f / 1200, 1e-4f);
    // A tap without travel still clicks: the view's middle is now 670 below the content top, Item3.
    tap(at(0, 0));
    // Item3 is centred 700 below the content top and is 180 tall, so it covers 610 to 790.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Item3"}));
}

// The pointer strays about 7 units (4 across, 6 up). That is under the drag threshold, so the list
// stays put and the item gets its click.
TEST_F(ScrollTest, ASmallWobbleIsStillATap) {
    press(at(0, 100));
    moveTo(at(4, 106));
    release(at(4, 106));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Item1"}));
    EXPECT_NEAR(contentY(), 0, 1e-3f);
}

TEST_F(ScrollTest, ItemsClippedByTheViewportCannotBeTapped) {
    // Item4's centre is 900 below the content top: outside the 800-unit view.
    SceneObject* item4 = scroll->content()->object().findOptional("Item4");
    Vec2 centre;
    ASSERT_TRUE(ui.objectScreenCenter(*item4, centre));
    // objectScreenCenter answers for a clipped item too, in screen points, while tap() expects
    // canvas points; hence the conversion.
    tap(canvas->screenToCanvas(centre));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ui.objectAt(centre), nullptr);
}

TEST_F(ScrollTest, PullingPastTheTopStretchesThenSpringsBack) {
    press(at(0, 0));
    for (int i = 1; i <= 10; ++i)
        moveTo(at(0, -40.0f * i)); // pull the content down by 400
    float stretched = contentY();
    // Past the end the content follows the finger by less than its full travel. The limits leave
    // the exact resistance open.
    EXPECT_LT(stretched, -20);
    EXPECT_GT(stretched, -400); // resists the finger
    release(at(0, -400));
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_NEAR(contentY(), 0, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-3f);
}

TEST_F(ScrollTest, AFlickCoastsAfterReleaseAndComesToRest) {
    press(at(0, -300));
    for (int i = 1; i <= 5; ++i)
        moveTo(at(0, -300 + 60.0f * i));
    release(at(0, 0));
    float atRelease = contentY();
    // No pointer is down any more, so movement in these two frames comes from the speed kept at
    // release.
    frame();
    frame();
    EXPECT_GT(contentY(), atRelease + 1);
    for (int i = 0; i < 600; ++i)
        frame();
    // The speed must end at exactly zero instead of shrinking for ever, and the list must rest
    // within its range.
    EXPECT_EQ(scroll->velocity(), Vec2{});
    float pos = scroll->normalizedPosition().y;
    EXPECT_GE(pos, -1e-3f);
    EXPECT_LE(pos, 1 + 1e-3f);
}

// A position of 1 is the top and 0 the bottom, so v = 0.3 gives (1 - 0.3) * 1200 = 840 units
// scrolled. The setter takes effect at once; no frame is run before reading back.
TEST_F(ScrollTest, NormalizedPositionSetsAndReadsBack) {
    for (float v : {0.0f, 0.3f, 0.865981f, 1.0f}) {
        scroll->setVerticalNormalizedPosition(v);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), v, 1e-4f);
        EXPECT_NEAR(contentY(), (1 - v) * 1200, 0.05f);
    }
}

} // namespace
} // namespace wn
