/*
 * Checks keyframe animation in two steps: first tracks and ready-made clips are sampled directly
 * with evaluate(), then clips are put into controllers and played by an Animator on live scene
 * objects. In the second kind the test advances the AnimWorld fixture frame by frame, and the
 * animator step writes the sampled values to the objects that the track paths name. The results
 * are read back from transforms, active flags and a custom setter.
 */
#include "AnimWorld.h"

#include "engine/anim/Animator.h"

#include <cmath>
#include <memory>

using namespace wn;
using namespace wn::test;

namespace {

TEST(AnimationTrackTest, InterpolatesBetweenKeysAndHoldsOutside) {
    AnimationTrack t("", AnimatedProperty::ScaleUniform);
    // A key's interpolation governs the stretch from that key to the next, so the Constant on key
    // 3 holds 40 until time 4.
    t.key(1, 10, Interpolation::Linear)
        .key(2, 20, Interpolation::EaseInOut)
        .key(3, 40, Interpolation::Constant);
    t.key(4, 0);
    t.key(0.5f, 5); // inserted out of order, lands first
    struct Case {
        float time, value;
    };
    // The smoothstep row works out as 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625, giving 23.125. A
    // key's own time already belongs to it: 3.99 still gives 40, 4.0 gives 0.
    const Case cases[] = {
        {0.0f, 5},
        {0.5f, 5},
        {0.75f, 7.5f},               // linear from the inserted key
        {1.5f, 15},                  // linear
        {2.25f, 20 + 20 * 0.15625f}, // smoothstep(0.25) = 0.15625
        {2.5f, 30},
        {3.0f, 40},
        {3.99f, 40}, // constant holds until the next key
        {4.0f, 0},
        {9.0f, 0}, // after the last key
    };
    for (const Case& c : cases)
        EXPECT_NEAR(t.evaluate(c.time), c.value, 1e-4f) << "at " << c.time;
    t.key(4, 7); // same time replaces
    EXPECT_EQ(t.keys.size(), 5u);
    EXPECT_FLOAT_EQ(t.evaluate(4), 7);
}

TEST(AnimationClipMotionsTest, CommonMotionsStartAndEndWhereTheyShould) {
    AnimationClip pop = AnimationClip::pop("Tile", 0.3f);
    const AnimationTrack& scale = pop.tracks.at(0);
    EXPECT_EQ(scale.path, "Tile");
    EXPECT_FLOAT_EQ(scale.evaluate(0), 0);
    // 0.18 s is 60% of the 0.3 s clip, where the scale overshoots to 1.15 before settling at 1.
    EXPECT_NEAR(scale.evaluate(0.18f), 1.15f, 1e-4f);
    EXPECT_FLOAT_EQ(scale.evaluate(0.3f), 1);

    // The shake swings by 20 around a rest position of 5, so the peak is 25, and it must end back
    // at 5.
    AnimationClip shake = AnimationClip::shake("", 0.4f, 20, 3, 5);
    const AnimationTrack& x = shake.tracks.at(0);
    EXPECT_EQ(x.property, AnimatedProperty::PositionX);
    float lo = 1e9f, hi = -1e9f;
    for (float t = 0; t <= 0.4f; t += 0.005f) {
        lo = std::min(lo, x.evaluate(t));
        hi = std::max(hi, x.evaluate(t));
    }
    EXPECT_NEAR(hi, 25, 0.2f); // sampled, so a touch below the first swing
    EXPECT_LT(lo, 5 - 10);
    EXPECT_FLOAT_EQ(x.evaluate(0.4f), 5);

    AnimationClip flip = AnimationClip::flip("Face", 0.4f, "SwapFace");
    // The track passes 0 at 0.2 s, the same moment the event is due; the two must stay together if
    // the clip's length changes.
    EXPECT_FLOAT_EQ(flip.tracks.at(0).evaluate(0.2f), 0);
    EXPECT_FLOAT_EQ(flip.tracks.at(0).evaluate(0.4f), 1);
    ASSERT_EQ(flip.events.size(), 1u);
    EXPECT_FLOAT_EQ(flip.events[0].time, 0.2f);

    float alpha = -1;
    AnimationClip glow = AnimationClip::glowPulse(
        "", [&](SceneObject&, float v) { alpha = v; }, 0.2f, 0.9f, 1);
    EXPECT_TRUE(glow.loop);
    EXPECT_FLOAT_EQ(glow.tracks.at(0).evaluate(0.5f), 0.9f);
    EXPECT_FLOAT_EQ(glow.tracks.at(0).evaluate(1.0f), 0.2f);
}

using ClipPlaybackTest = AnimWorld;

// The letter tile template: the animator on "AnimationHolder", the face below it.
TEST_F(ClipPlaybackTest, TracksDriveTheirChildPathsOnUiAndPlainObjects) {
    SceneObject& tile = scene().createObject("Tile", true);
    SceneObject& holder = tile.addChild("AnimationHolder");
    SceneObject& face = holder.addChild("LetterImage");
    SceneObject& sparkle = holder.addChild("Sparkle");
    sparkle.setActive(false);
    SceneObject& world = scene().createObject("Prop"); // not UI: local position
    world.transform().setLocalPosition({1, 2, 3});

    std::vector<float> alphas;
    AnimationClip solved("Solved", 1.0f);
    solved.addTrack("LetterImage", AnimatedProperty::ScaleX).key(0, 0).key(1, 1);
    solved.addTrack("LetterImage", AnimatedProperty::ScaleY).key(0, 2).key(1, 2);
    solved.addTrack("LetterImage", AnimatedProperty::PositionY).key(0, -40).key(1, 0);
    solved.addTrack("", AnimatedProperty::RotationZ).key(0, 0).key(1, 90);
    solved.addTrack("Sparkle", AnimatedProperty::Active).key(0, 0, Interpolation::Constant).key(0.5f, 1);
    solved.addCustomTrack("LetterImage", [&](SceneObject& o, float v) {
        EXPECT_EQ(&o, &face);
        alphas.push_back(v);
    });
    // The keys go on through tracks.back(), so this must come before another track is added.
    solved.tracks.back().key(0, 0).key(1, 1);
    auto c = std::make_shared<AnimatorController>("Letter");
    // Empty is added first so that the animator sits in it until play() is called.
    c->addState("Empty");
    c->addState("Solved", solved);
    auto& anim = holder.addComponent<Animator>(c);

    AnimationClip bob("Bob", 1.0f);
    bob.addTrack("", AnimatedProperty::PositionX).key(0, 0).key(1, 10);
    auto bobber = std::make_shared<AnimatorController>("Bob");
    bobber->addState("Bob", bob);
    world.addComponent<Animator>(bobber);

    // This frame advances Bob, which starts by itself, but not Solved, which is played only
    // afterwards. That is why the prop is expected at 10 * (0.25 + 1/60), about 2.67, while the
    // tile's values are those of 0.25 s.
    frame();
    anim.play("Solved");
    run(0.25f);
    EXPECT_NEAR(face.transform().localScale().x, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(face.transform().localScale().y, 2);
    EXPECT_NEAR(face.rectTransform()->anchoredPosition.y, -30, 1);
    EXPECT_NEAR(holder.transform().localEulerAngles().z, 22.5f, 2);
    EXPECT_FALSE(sparkle.activeSelf());
    ASSERT_FALSE(alphas.empty());
    EXPECT_NEAR(alphas.back(), 0.25f, 0.02f);
    EXPECT_NEAR(world.transform().localPosition().x, 10 * (0.25f + 1.0f / 60), 0.3f);
    EXPECT_FLOAT_EQ(world.transform().localPosition().y, 2); // untouched axes stay
    EXPECT_FLOAT_EQ(world.transform().localPosition().z, 3);

    // This takes Solved to 1.25 s, past its 1 s length, so the end values can be compared exactly.
    run(1.0f);
    EXPECT_FLOAT_EQ(face.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(face.rectTransform()->anchoredPosition.y, 0);
    EXPECT_NEAR(holder.transform().localEulerAngles().z, 90, 1e-3f);
    EXPECT_TRUE(sparkle.activeSelf());
    EXPECT_FLOAT_EQ(alphas.back(), 1);
}

TEST_F(ClipPlaybackTest, LoopingClipWrapsAndOneShotHoldsItsLastFrame) {
    SceneObject& obj = scene().createObject("Glow", true);
    AnimationClip ramp("Ramp", 1.0f, true);
    ramp.addTrack("", AnimatedProperty::ScaleUniform).key(0, 0).key(1, 1);
    AnimationClip once = ramp;
    once.loop = false;
    auto c = std::make_shared<AnimatorController>("Glow");
    c->addState("Loop", ramp);
    c->addState("Once", once);
    auto& anim = obj.addComponent<Animator>(c);
    frame(0.5f);
    frame(1.0f); // 1.5 s in: half way through the second pass
    EXPECT_NEAR(obj.transform().localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(anim.normalizedTime(), 1.5f, 1e-4f);
    anim.play("Once");
    // A single 3 s step jumps far past the end; wrapping would put the clip back at 0, so a scale
    // of 1 shows that the last frame is held.
    frame(3.0f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 1);
}

TEST_F(ClipPlaybackTest, MissingChildWarnsOnceAndOtherTracksStillPlay) {
    SceneObject& obj = scene().createObject("Holder", true);
    AnimationClip clip("Clip", 1.0f);
    clip.addTrack("Nowhere/Image", AnimatedProperty::ScaleX).key(0, 0).key(1, 1);
    clip.addTrack("", AnimatedProperty::ScaleY).key(0, 0).key(1, 1);
    auto c = std::make_shared<AnimatorController>("C");
    c->addState("S", clip);
    obj.addComponent<Animator>(c);
    log::Capture cap;
    run(0.5f);
    EXPECT_EQ(cap.count("Nowhere/Image"), 1);
    EXPECT_GT(obj.transform().localScale().y, 0.4f);
    // Created later, the child is picked up.
    SceneObject& image = obj.addChild("Nowhere").addChild("Image");
    // The clip's time ran on while the child was missing: 0.5 s plus 0.25 s gives a scale near
    // 0.75, so the late child joins in the middle instead of starting at 0.
    run(0.25f);
    EXPECT_GT(image.transform().localScale().x, 0.7f);
}

} // namespace
