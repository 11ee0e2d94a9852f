/*
 * Exercises the tween system on scene objects: punches, moves, scales, rotations, plain floats,
 * delays, killing and completion callbacks, and finally the easing curves by themselves. The tests
 * start tweens on the shared `tweens` member of the fixture, step time with frame() or run(), and
 * compare the transform with the value due at that moment. End values are mostly compared exactly,
 * because a finished tween must land on its target and not merely near it.
 */
#include "AnimWorld.h"

#include <cmath>

using namespace wn;
using namespace wn::test;

namespace {

using TweenTest = AnimWorld;

TEST_F(TweenTest, PunchScaleSwingsAroundTheOriginalAndEndsOnItExactly) {
    SceneObject& button = scene().createObject("PlayButton", true);
    // An uneven scale, so that a punch that worked from one, or ended there, would be noticed.
    const Vec3 original{1.3f, 0.7f, 1.0f};
    button.transform().setLocalScale(original);
    tweens.punchScale(button, {0.3f, 0.3f, 1.1f}, 1.0f);
    float hi = 0, lo = 10;
    // At 60 frames a second the 1 s punch lasts 60 frames. Stopping after 59 samples the swing
    // only; the end is checked after the run() below.
    for (int i = 0; i < 59; ++i) {
        frame();
        float x = button.transform().localScale().x;
        hi = std::max(hi, x);
        lo = std::min(lo, x);
    }
    EXPECT_GT(hi, original.x + 0.15f);
    // The punch adds at most its own 0.3 to the starting 1.3, so the scale stays below 1.6.
    EXPECT_LT(hi, original.x + 0.3f + 1e-4f);
    EXPECT_LT(lo, original.x - 0.1f); // elasticity 1 swings below as well
    run(0.1f);
    EXPECT_EQ(button.transform().localScale(), original);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, PunchAskedForEveryFrameBouncesWithoutDrifting) {
    SceneObject& button = scene().createObject("PlayButton", true);
    float hi = 0, lo = 10;
    for (int i = 0; i < 150; ++i) {
        tweens.punchScale(button, {0.3f, 0.3f, 1.1f}, 1.0f);
        frame();
        hi = std::max(hi, button.transform().localScale().x);
        lo = std::min(lo, button.transform().localScale().x);
    }
    // 150 requests leave a single tween. If they stacked, or took the already swollen scale as the
    // original, the bounds of 0.7 and 1.3 below would be broken.
    EXPECT_EQ(tweens.activeCount(), 1u);
    EXPECT_LT(hi, 1.3f + 1e-4f);
    EXPECT_GT(lo, 0.7f - 1e-4f);
    run(1.1f);
    EXPECT_EQ(button.transform().localScale(), Vec3::one());
}

TEST_F(TweenTest, TransformTweensLandExactlyOnTheirTargets) {
    SceneObject& ui = scene().createObject("Card", true);
    SceneObject& prop = scene().createObject("Chair");
    ui.rectTransform()->anchoredPosition = {10, 10};
    prop.transform().setLocalEulerAngles({0, 0, 350});
    // Each object carries two tweens at once on different properties, and neither may replace or
    // end the other.
    tweens.scaleTo(ui, {2, 2, 1}, 0.5f).setEase(Ease::OutBack);
    tweens.moveAnchoredTo(ui, {-300, 120}, 0.5f).setEase(Ease::InOutSine);
    tweens.moveTo(prop, {4, 5, 6}, 0.25f).setEase(Ease::OutBounce);
    tweens.rotateTo(prop, {0, 0, 10}, 0.5f).setEase(Ease::Linear);
    run(0.25f);
    // The short way from 350 to 10 passes through 0, not back through 180.
    float z = prop.transform().localEulerAngles().z;
    // Half of the linear 0.5 s has passed, so the angle is 350 + 10, which is 0 again. One frame
    // turns about 0.7 degrees, so the limit allows about two frames.
    EXPECT_LT(std::fabs(z), 1.5f);
    run(0.3f);
    EXPECT_EQ(ui.transform().localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(ui.rectTransform()->anchoredPosition, Vec2(-300, 120));
    EXPECT_EQ(prop.transform().localPosition(), Vec3(4, 5, 6));
    EXPECT_NEAR(prop.transform().localEulerAngles().z, 10, 1e-3f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheTweenBegins) {
    SceneObject& obj = scene().createObject("Coin", true);
    std::vector<float> seen;
    tweens.scaleTo(obj, {3, 3, 3}, 0.5f).setDelay(0.5f).setEase(Ease::Linear);
    run(0.25f);
    EXPECT_EQ(obj.transform().localScale(), Vec3::one());
    obj.transform().setLocalScale(2); // changed while waiting
    run(0.5f);                        // 0.25 s into the tween
    // The scale goes from 2 to 3 and is half way, at 2.5. A start value read when the tween was
    // created would have been 1 and would give 2.0 here.
    EXPECT_NEAR(obj.transform().localScale().x, 2.5f, 0.05f);
}

TEST_F(TweenTest, CompletionKillAndKillAll) {
    SceneObject& a = scene().createObject("A", true);
    SceneObject& b = scene().createObject("B", true);
    int doneA = 0, doneB = 0, doneFloat = 0;
    float value = 0;
    tweens.scaleTo(a, {2, 2, 2}, 0.2f).onComplete([&] { ++doneA; });
    run(0.5f);
    EXPECT_EQ(doneA, 1);

    // Killed: stays where it was, no callback.
    tweens.scaleTo(a, {5, 5, 5}, 1.0f).onComplete([&] { ++doneA; });
    run(0.2f);
    float mid = a.transform().localScale().x;
    EXPECT_TRUE(tweens.isTweening(a));
    // kill() returns the number of tweens it ended.
    EXPECT_EQ(tweens.kill(a), 1);
    run(1.0f);
    EXPECT_EQ(a.transform().localScale().x, mid);
    EXPECT_EQ(doneA, 1);

    // Killed with completion: jumps to the end and reports.
    tweens.moveAnchoredTo(b, {50, 60}, 1.0f).onComplete([&] { ++doneB; });
    // No frame has passed since the tween was created, so the target is reached by the kill alone.
    EXPECT_EQ(tweens.kill(b, true), 1);
    EXPECT_EQ(b.rectTransform()->anchoredPosition, Vec2(50, 60));
    EXPECT_EQ(doneB, 1);

    auto h = tweens.tweenFloat(0, 1, 1.0f, [&](float v) { value = v; }).onComplete([&] { ++doneFloat; });
    tweens.scaleTo(b, {3, 3, 3}, 1.0f);
    run(0.1f);
    EXPECT_TRUE(h.isActive());
    tweens.killAll();
    // A handle may outlive its tween and then simply reports that it is no longer active. The
    // callback count of 0 below shows that killAll() does not complete what it ends.
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_EQ(doneFloat, 0);
    EXPECT_GT(value, 0);
}

TEST_F(TweenTest, TweensOfADestroyedObjectEndQuietly) {
    SceneObject& tile = scene().createObject("Tile", true);
    SceneObject& counter = scene().createObject("Counter", true);
    int done = 0;
    float shown = 0;
    tweens.punchScale(tile, {0.2f, 0.2f, 0}, 1.0f).onComplete([&] { ++done; });
    tweens
        .tweenFloat(
            0, 100, 1.0f, [&](float v) { shown = v; }, &counter)
        .onComplete([&] { ++done; });
    run(0.2f);
    tile.destroy();
    counter.destroy();
    frame(); // destroyed at the end of this frame
    // Read after the frame in which the objects go, since the tween may still have moved during
    // it.
    float last = shown;
    run(1.5f);
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(shown, last);
}

TEST_F(TweenTest, RealTimeTweensRunOverAPausedGameAndCallbacksMayChain) {
    SceneObject& popup = scene().createObject("Popup", true);
    SceneObject& board = scene().createObject("Board", true);
    bool chained = false;
    // The callback starts a new tween on the same object from inside the tween system's own
    // update, so the system has to cope with tweens being added while it reports a finished one.
    tweens.scaleTo(popup, {0, 0, 0}, 0.3f).setUnscaledTime().onComplete([&] {
        tweens.scaleTo(popup, {1, 1, 1}, 0.3f).setUnscaledTime().onComplete([&] { chained = true; });
    });
    tweens.scaleTo(board, {2, 2, 2}, 0.3f);
    for (int i = 0; i < 18; ++i)
        frame(0, 1.0f / 60);
    // Eighteen frames of 1/60 s are exactly the 0.3 s of the first tween. The second has been
    // started but has not moved the scale yet. The 25 frames below give it about 0.42 s, more than
    // it needs.
    EXPECT_EQ(popup.transform().localScale(), Vec3(0, 0, 0));
    EXPECT_EQ(board.transform().localScale(), Vec3::one());
    for (int i = 0; i < 25; ++i)
        frame(0, 1.0f / 60);
    EXPECT_TRUE(chained);
    EXPECT_EQ(popup.transform().localScale(), Vec3::one());
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve is covered only if it is declared between Linear and
    // OutBounce. The input of 2 checks that time past the end is held at 1.
    for (int e = int(Ease::Linear); e <= int(Ease::OutBounce); ++e) {
        EXPECT_EQ(evaluateEase(Ease(e), 0), 0.0f) << e;
        EXPECT_EQ(evaluateEase(Ease(e), 1), 1.0f) << e;
        EXPECT_EQ(evaluateEase(Ease(e), 2), 1.0f) << e;
    }
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.8f), 1.0f); // overshoots
    EXPECT_NEAR(evaluateEase(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
}

} // namespace
