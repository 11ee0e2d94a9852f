/*
 * Runs Animator components in a small test scene and checks the states, parameters, events and
 * transform values that come out. Each test builds an AnimatorController in code, hands it to an
 * Animator by shared pointer, sets parameters, steps time with frame() or run(), and then asserts.
 * The expected clip positions follow from the seconds stepped, so changing a clip length or a
 * run() time means working the numbers out again. The states and transitions are looked up by
 * name, so the strings in a controller and in its assertions must match.
 */
#include "AnimWorld.h"

#include "engine/anim/Animator.h"

#include <cmath>
#include <memory>

using namespace wn;
using namespace wn::test;

namespace {

// The menu machine the screens use: "IsOpen" moves between the open and close states.
std::shared_ptr<AnimatorController> menuController() {
    auto c = std::make_shared<AnimatorController>("Menu");
    // The first state added is the one an Animator starts in, so "Closed" must stay ahead of the
    // others. Its one key holds the scale at 0 for as long as the state lasts.
    AnimationClip closed("Closed", 0.1f);
    closed.addTrack("", AnimatedProperty::ScaleUniform).key(0, 0);
    AnimationClip close("Close", 0.3f);
    close.addTrack("", AnimatedProperty::ScaleUniform).key(0, 1).key(0.3f, 0);
    c->addState("Closed", closed);
    c->addState("Open", AnimationClip::pop("", 0.3f));
    c->addState("Close", close);
    c->addBool("IsOpen");
    c->addTransition("Closed", "Open").whenBool("IsOpen", true);
    // Leaves "Close" for "Open" while the closing clip is still playing, so a menu asked to open
    // again does not have to finish closing. No transition leads back to "Closed"; a closed menu
    // rests at the end of "Close", where the scale is 0 as well.
    c->addTransition("Close", "Open").whenBool("IsOpen", true);
    c->addTransition("Open", "Close").whenBool("IsOpen", false);
    return c;
}

using AnimatorTest = AnimWorld;

// Two ways of being closed are told apart here: by the transition, which ends in "Close", and by
// deactivation, which resets the machine to "Closed".
TEST_F(AnimatorTest, IsOpenDrivesOpenAndCloseAndReactivationStartsOver) {
    SceneObject& menu = scene().createObject("Menu", true);
    menu.setActive(false);
    auto& anim = menu.addComponent<Animator>(menuController());

    menu.setActive(true);
    anim.setBool("IsOpen", true); // right after activation, as the menu stack does
    frame();
    EXPECT_TRUE(anim.isInState("Open"));
    // Longer than the 0.3 s pop, so the clip has finished and the scale can be compared exactly
    // with one.
    run(0.5f);
    EXPECT_EQ(menu.transform().localScale(), Vec3::one());

    anim.setBool("IsOpen", false);
    frame();
    EXPECT_EQ(anim.currentStateName(), "Close");
    run(0.5f);
    EXPECT_EQ(menu.transform().localScale().x, 0.0f);

    menu.setActive(false);
    menu.setActive(true);
    // Back to the default state with default values, so the next open plays from the start.
    EXPECT_TRUE(anim.isInState("Closed"));
    EXPECT_FALSE(anim.getBool("IsOpen"));
    anim.setBool("IsOpen", true);
    frame();
    EXPECT_TRUE(anim.isInState("Open"));
    // One frame into a 0.3 s clip is about 0.06 of its length. A clip resumed from the earlier,
    // finished opening would be far above 0.2.
    EXPECT_LT(anim.normalizedTime(), 0.2f);
}

TEST_F(AnimatorTest, KeepStateOnDisableResumesWhereItWas) {
    SceneObject& menu = scene().createObject("Menu", true);
    auto& anim = menu.addComponent<Animator>(menuController());
    // Without this flag deactivation would reset both the state and "IsOpen", as the test above
    // expects.
    anim.keepStateOnDisable = true;
    anim.setBool("IsOpen", true);
    run(0.1f);
    float before = anim.normalizedTime();
    menu.setActive(false);
    // 0.5 s is more than the 0.2 s the opening clip has left, so an animator that kept counting
    // while inactive would not match the saved time of about 0.33.
    run(0.5f); // inactive: frozen
    menu.setActive(true);
    EXPECT_TRUE(anim.isInState("Open"));
    EXPECT_TRUE(anim.getBool("IsOpen"));
    EXPECT_FLOAT_EQ(anim.normalizedTime(), before);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
    SceneObject& obj = scene().createObject("Tile", true);
    auto c = std::make_shared<AnimatorController>("Grow");
    AnimationClip grow("Grow", 1.0f);
    grow.addTrack("", AnimatedProperty::ScaleUniform).key(0, 0).key(1, 1);
    c->addState("Grow", grow);
    auto& anim = obj.addComponent<Animator>(c);
    run(0.25f);
    float scale = obj.transform().localScale().x;
    float t = anim.stateTime();
    // Proves that the clip really moved before the animator is disabled. Otherwise the two
    // equality checks below would also hold for an animator that never ran.
    EXPECT_GT(scale, 0.2f);
    anim.setEnabled(false);
    run(0.5f);
    EXPECT_EQ(obj.transform().localScale().x, scale);
    EXPECT_EQ(anim.stateTime(), t);
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatUsesThem) {
    auto c = std::make_shared<AnimatorController>("Letter");
    c->addState("Idle", AnimationClip("Idle", 1, true));
    c->addState("Shuffle", AnimationClip("Shuffle", 0.2f));
    c->addState("Locked", AnimationClip("Locked", 1, true));
    c->addTrigger("Shuffle");
    c->addBool("Locked");
    // A trigger shares the parameter table with the bools, which is why getBool() can tell whether
    // it is still waiting. The state and the trigger are both called "Shuffle", but they are
    // looked up separately.
    c->addTransition("Idle", "Shuffle").whenTrigger("Shuffle");
    // Has no condition, only an exit time: the state leaves by itself once its 0.2 s clip has
    // played to the end.
    c->addTransition("Shuffle", "Idle").exitAt(1);
    c->addTransition("Idle", "Locked").whenBool("Locked", true);
    c->addTransition("Locked", "Idle").whenBool("Locked", false);
    SceneObject& obj = scene().createObject("Letter", true);
    auto& anim = obj.addComponent<Animator>(c);

    anim.setTrigger("Shuffle");
    frame();
    EXPECT_TRUE(anim.isInState("Shuffle"));
    EXPECT_FALSE(anim.getBool("Shuffle"));
    // Covers the rest of the 0.2 s shuffle and some time in "Idle". Were the trigger still set,
    // "Idle" would send the machine straight back to "Shuffle".
    run(0.3f);
    EXPECT_TRUE(anim.isInState("Idle")); // consumed: no second shuffle

    // A trigger waits, set, until a state that listens to it is reached.
    anim.setBool("Locked", true);
    frame();
    ASSERT_TRUE(anim.isInState("Locked"));
    anim.setTrigger("Shuffle");
    run(0.2f);
    EXPECT_TRUE(anim.isInState("Locked"));
    EXPECT_TRUE(anim.getBool("Shuffle"));
    anim.setBool("Locked", false);
    // The way back takes two transitions, "Locked" to "Idle" and then "Idle" to "Shuffle" on the
    // waiting trigger, and the two frames leave one for each.
    frame();
    frame();
    EXPECT_TRUE(anim.isInState("Shuffle"));

    // Reset clears a waiting trigger.
    run(0.3f);
    anim.setBool("Locked", true);
    frame();
    anim.setTrigger("Shuffle");
    anim.resetTrigger("Shuffle");
    anim.setBool("Locked", false);
    run(0.2f);
    EXPECT_TRUE(anim.isInState("Idle"));
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheNormalisedTime) {
    auto c = std::make_shared<AnimatorController>("Strip");
    c->addState("Idle", AnimationClip("Idle", 1, true));
    c->addState("CorrectWord", AnimationClip("CorrectWord", 0.5f));
    c->addState("Hidden", AnimationClip("Hidden", 1));
    c->addTransition("CorrectWord", "Hidden").exitAt(1);
    SceneObject& obj = scene().createObject("Strip", true);
    auto& anim = obj.addComponent<Animator>(c);
    frame();
    // Jumps to the state directly; "Idle" has no transition out, so nothing else could lead there.
    anim.play("CorrectWord");
    run(0.4f);
    EXPECT_TRUE(anim.isInState("CorrectWord"));
    // 0.4 s of a 0.5 s clip is 0.8, and the tolerance of 0.05 is 0.025 s, about a frame and a
    // half. The next 0.15 s brings the total to 0.55 s, past the end, where exitAt(1) lets go.
    EXPECT_NEAR(anim.normalizedTime(), 0.8f, 0.05f);
    run(0.15f);
    EXPECT_TRUE(anim.isInState("Hidden"));
}

TEST_F(AnimatorTest, NumericConditionsAndAnyStateTransitions) {
    auto c = std::make_shared<AnimatorController>("Jar");
    // These states have no clip, yet they still count their time, which the check on stateTime()
    // below relies on.
    c->addState("Empty");
    c->addState("Half");
    c->addState("Full");
    c->addState("Burst");
    c->addFloat("Fill");
    c->addInt("Claims");
    c->addTransition("Empty", "Half").whenGreater("Fill", 0.4f);
    c->addTransition("Half", "Full").whenGreater("Fill", 0.99f);
    c->addTransition("Full", "Empty").whenLess("Fill", 0.01f);
    c->addAnyStateTransition("Burst").whenEquals("Claims", 3);
    SceneObject& obj = scene().createObject("Jar", true);
    auto& anim = obj.addComponent<Animator>(c);

    struct Case {
        float fill;
        int claims;
        const char* expected;
    };
    // The rows are one sequence, not separate cases, because the animator keeps its state from row
    // to row. A fill of 0.5 gives "Half" only because the row before left it in "Empty", and 0.0
    // gives "Empty" only by way of "Full". Reordering the rows changes the expected names.
    const Case cases[] = {{0.2f, 0, "Empty"}, {0.5f, 0, "Half"},  {1.0f, 0, "Full"},
                          {0.0f, 0, "Empty"}, {0.0f, 3, "Burst"}, {0.0f, 3, "Burst"}};
    for (const Case& k : cases) {
        anim.setFloat("Fill", k.fill);
        anim.setInteger("Claims", k.claims);
        frame();
        EXPECT_EQ(anim.currentStateName(), k.expected) << "fill " << k.fill << " claims " << k.claims;
    }
    // An any-state transition does not restart its own target over and over.
    EXPECT_NEAR(anim.stateTime(), 2.0f / 60, 1e-5f);
    EXPECT_EQ(anim.getInteger("Claims"), 3);
    EXPECT_FLOAT_EQ(anim.getFloat("Fill"), 0.0f);
}

TEST_F(AnimatorTest, UnknownStateOrParameterWarnsOnceAndChangesNothing) {
    SceneObject& obj = scene().createObject("Menu", true);
    auto& anim = obj.addComponent<Animator>(menuController());
    frame();
    log::Capture cap;
    // Each bad call is made twice so that the counts of 1 below show the warning is not repeated.
    anim.play("Opened");
    anim.play("Opened");
    anim.setBool("IsOpened", true);
    anim.setBool("IsOpened", true);
    // Had the value been written despite the wrong kind, the next frame would have left "Closed"
    // for "Open".
    anim.setFloat("IsOpen", 1); // wrong kind
    frame();
    EXPECT_TRUE(anim.isInState("Closed"));
    EXPECT_FALSE(anim.getBool("IsOpen"));
    EXPECT_EQ(cap.count("no state 'Opened'"), 1);
    EXPECT_EQ(cap.count("no parameter 'IsOpened'"), 1);
    EXPECT_EQ(cap.count("'IsOpen' is a bool, not a float"), 1);
    EXPECT_TRUE(cap.contains("Menu"));
    EXPECT_TRUE(anim.hasState("Open"));
    EXPECT_FALSE(anim.hasState("Opened"));
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndReachEveryComponentOfTheObject) {
    std::vector<std::string> got;
    auto c = std::make_shared<AnimatorController>("Glow");
    AnimationClip glow("Glow", 1.0f, true);
    glow.addEvent(0, "Start").addEvent(0.25f, "Peak");
    AnimationClip once("Once", 0.5f);
    once.addEvent(0.5f, "Done");
    c->addState("Glow", glow);
    c->addState("Once", once);
    SceneObject& obj = scene().createObject("Holder", true);
    obj.addComponent<EventRecorder>(&got, "a");
    obj.addComponent<EventRecorder>(&got, "b");
    // The child's recorder shares the same list, so a "child:" entry would break the comparison:
    // events reach the components of the animator's own object, not those of its children.
    obj.addChild("Child").addComponent<EventRecorder>(&got, "child");
    auto& anim = obj.addComponent<Animator>(c);

    run(2.5f); // passes start at 0, 1 and 2
    std::vector<std::string> expected;
    for (int pass = 0; pass < 3; ++pass)
        for (const char* e : {"Start", "Peak"})
            for (const char* who : {"a", "b"})
                expected.push_back(std::string(who) + ":" + e);
    // Three passes with two events and two recorders make 12 entries. For each event the recorders
    // are called in the order they were added, "a" before "b".
    EXPECT_EQ(got, expected);

    // A long frame that spans two passes still fires each pass's events.
    got.clear();
    // Goes from 2.5 s to 4.5 s in one step. That crosses "Start" at 3 and 4 and "Peak" at 3.25 and
    // 4.25, so each is due twice.
    frame(2.0f);
    EXPECT_EQ(std::count(got.begin(), got.end(), "a:Peak"), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), "a:Start"), 2);

    // A one-shot clip's event at its very end fires once and never again.
    got.clear();
    anim.play("Once");
    run(2.0f);
    EXPECT_EQ(got, (std::vector<std::string>{"a:Done", "b:Done"}));
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileGameTimeStands) {
    auto c = std::make_shared<AnimatorController>("Pause");
    AnimationClip slide("Slide", 1.0f);
    slide.addTrack("", AnimatedProperty::PositionY).key(0, 0).key(1, 100);
    c->addState("Slide", slide);
    SceneObject& paused = scene().createObject("PausePopup", true);
    SceneObject& board = scene().createObject("Board", true);
    paused.addComponent<Animator>(c).updateMode = AnimatorUpdateMode::UnscaledTime;
    // Both animators use the same controller, yet one moves and the other stands still, so the
    // playing position belongs to the Animator and not to the controller.
    board.addComponent<Animator>(c);
    for (int i = 0; i < 30; ++i)
        frame(0, 1.0f / 60);
    // The frames pass 0 for game time and 1/60 s for real time. Thirty of them make 0.5 s, half
    // way from 0 to 100; one frame is worth about 1.7 units.
    EXPECT_NEAR(paused.rectTransform()->anchoredPosition.y, 50, 1);
    EXPECT_EQ(board.rectTransform()->anchoredPosition.y, 0);
}

} // namespace
