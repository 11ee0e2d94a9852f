/*
 * Checks when trigger enters and exits are reported, to whom and in what order. Each test attaches
 * Contacts to colliders, moves or switches them between frames and compares the logged lines.
 * Moving takes effect at the next frame, while disabling or deactivating ends a contact
 * immediately. A collider with continuous on also meets what it crossed between two frames, which
 * the sweep tests rely on without setting it.
 */
#include "PhysicsWorld.h"

#include <algorithm>

using namespace wn;
using namespace wn::test;

namespace {

using TriggerEventsTest = PhysicsWorld;
using Lines = std::vector<std::string>;

TEST_F(TriggerEventsTest, EnterOncePerStayThenExitThenEnterAgain) {
    Lines& finger = newLog();
    Lines& letter = newLog();
    SceneObject& f = circle("Finger", {-100, 0}, 10);
    f.addComponent<Contacts>(&finger);
    SceneObject& l = circle("Letter", {0, 0}, 20);
    l.addComponent<Contacts>(&letter);
    l.addComponent<Contacts>(&letter); // every component of the object hears it

    // Every move gets its own frame, so each position is seen by one physics step.
    auto moveTo = [&](float x) {
        f.transform().setLocalPosition({x, 0, 0});
        frame();
    };
    // The radii add up to 30: -100 is clear, -25 is the first overlap, and the positions up to 15
    // stay inside, so one enter is due.
    moveTo(-100);
    moveTo(-25);
    moveTo(-10);
    moveTo(0);
    moveTo(15);
    EXPECT_EQ(finger, (Lines{"enter:Letter"}));
    EXPECT_EQ(letter, (Lines{"enter:Finger", "enter:Finger"}));
    // 60 is beyond 30 and ends the contact; 100 must add nothing, and 5 starts a new contact.
    moveTo(60);
    moveTo(100);
    moveTo(5);
    EXPECT_EQ(finger, (Lines{"enter:Letter", "exit:Letter", "enter:Letter"}));
}

TEST_F(TriggerEventsTest, SwitchingASideOffEndsTheContactOnBothSides) {
    struct Case {
        const char* how;
        void (*off)(SceneObject& letter);
    };
    const Case cases[] = {
        {"collider disabled", [](SceneObject& l) { l.getComponent<Collider2D>()->setEnabled(false); }},
        {"object deactivated", [](SceneObject& l) { l.setActive(false); }},
        {"parent deactivated", [](SceneObject& l) { l.parent()->setActive(false); }},
        {"object destroyed", [](SceneObject& l) { l.destroy(); }},
    };
    for (const Case& c : cases) {
        scenes.loadSceneNow("Test");
        // Fresh logs for each case, since tearing down the previous scene may still write to the
        // old ones.
        Lines& finger = newLog();
        Lines& letter = newLog();
        SceneObject& f = circle("Finger", {0, 0}, 10);
        f.addComponent<Contacts>(&finger);
        // The letter hangs below a holder so that a case can switch it off through its parent
        // alone.
        SceneObject& holder = scene().createObject("Holder");
        SceneObject& l = circle("Letter", {5, 0}, 10, true, &holder);
        l.addComponent<Contacts>(&letter);
        frame();
        ASSERT_EQ(finger, (Lines{"enter:Letter"})) << c.how;
        c.off(l);
        // Switching off ends the contact at once; a destroy at the end of the frame.
        if (std::string(c.how) != "object destroyed") EXPECT_EQ(finger.size(), 2u) << c.how;
        frame();
        EXPECT_EQ(finger.size(), 2u) << c.how;
        // A further frame shows that the exit is not reported a second time.
        frame();
        EXPECT_EQ(finger, (Lines{"enter:Letter", "exit:Letter"})) << c.how;
        EXPECT_EQ(f.getComponent<Collider2D>()->contactCount(), 0) << c.how;
        // A destroyed letter is gone by now, so l must not be used again and only the other cases
        // can be switched back on.
        if (std::string(c.how) != "object destroyed") {
            EXPECT_EQ(letter, (Lines{"enter:Finger", "exit:Finger"})) << c.how;
            // Back on while still overlapping: a fresh enter.
            if (std::string(c.how) == "collider disabled")
                l.getComponent<Collider2D>()->setEnabled(true);
            else
                (std::string(c.how) == "parent deactivated" ? holder : l).setActive(true);
            frame();
            EXPECT_EQ(finger.back(), "enter:Letter") << c.how;
            EXPECT_EQ(finger.size(), 3u) << c.how;
        }
    }
}

TEST_F(TriggerEventsTest, FastFingerMeetsEveryLetterItCrossedOnceAndInOrder) {
    Lines& finger = newLog();
    // Five letters in a row, the finger jumps over all of them within one frame.
    for (int i = 0; i < 5; ++i)
        box(std::string(1, char('a' + i)), {100.0f + 120.0f * float(i), 0}, {80, 80});
    // Shuffled creation order must not change the order of the enters.
    scene().find("c")->transform().setLocalPosition({340, 0, 0});
    // Its edge at 20 stays short of the first letter, which spans 60 to 140.
    SceneObject& f = circle("Finger", {0, 0}, 20);
    f.addComponent<Contacts>(&finger);
    // This frame fixes the start of the sweep; without it there would be no earlier position to
    // sweep from.
    frame();
    // The letters end at 620 and the finger's near edge lands at 680, so it overlaps none of them
    // at either end of the jump.
    f.transform().setLocalPosition({700, 10, 0});
    frame();
    EXPECT_EQ(finger, (Lines{"enter:a", "enter:b", "enter:c", "enter:d", "enter:e"}));
    frame(); // it rests beyond the row: the crossed letters are left
    EXPECT_EQ(finger.size(), 10u);
    // Only the number of exits is checked, not their order.
    EXPECT_EQ(std::count_if(finger.begin(), finger.end(), [](auto& s) { return s.rfind("exit:", 0) == 0; }),
              5);

    // Back the other way, it ends on "b" and stays there.
    finger.clear();
    // The way back crosses e, d and c and ends on b, short of a: four enters in this frame, then
    // three exits in the next, seven lines in all.
    f.transform().setLocalPosition({220, 0, 0});
    frame();
    frame();
    ASSERT_EQ(finger.size(), 7u);
    EXPECT_EQ(Lines(finger.begin(), finger.begin() + 4), (Lines{"enter:e", "enter:d", "enter:c", "enter:b"}));
    // Sorted because the order of the exits is not part of what is promised.
    Lines exits(finger.begin() + 4, finger.end());
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(exits, (Lines{"exit:c", "exit:d", "exit:e"}));
}

TEST_F(TriggerEventsTest, SwitchingOnElsewhereIsNotASweep) {
    Lines& finger = newLog();
    box("a", {100, 0}, {80, 80});
    SceneObject& f = circle("Finger", {0, 0}, 20);
    f.addComponent<Contacts>(&finger);
    auto* area = f.getComponent<Collider2D>();
    frame();
    // Released: the area goes off; the next press turns it on far away.
    area->setEnabled(false);
    frame();
    // The letter at 60 to 140 lies between the old and the new place, so a sweep from the last
    // position before switching off would report it.
    f.transform().setLocalPosition({300, 0, 0});
    area->setEnabled(true);
    frame();
    // Two frames, so that both a wrong enter and the exit following it would have had time to
    // appear.
    frame();
    EXPECT_TRUE(finger.empty());
    // With sweeping off, a jump across the letter is not seen either.
    area->continuous = false;
    // The jump crosses the letter again, from 300 to -300, but now only the end position counts.
    f.transform().setLocalPosition({-300, 0, 0});
    frame();
    EXPECT_TRUE(finger.empty());
}

TEST_F(TriggerEventsTest, HandlersMaySwitchTheOtherSideOffDuringAnEnter) {
    struct Eater : Component {
        Lines* out;
        explicit Eater(Lines* o) : out(o) {}
        void onTriggerEnter2D(Collider2D& other) override {
            // Logged before the switch-off, because setActive(false) calls the exit handler from
            // inside this one; the other way round the exit would come first in the log.
            out->push_back("enter:" + other.object().name());
            other.object().setActive(false);
        }
        void onTriggerExit2D(Collider2D& other) override { out->push_back("exit:" + other.object().name()); }
    };
    Lines& finger = newLog();
    Lines& letters = newLog();
    SceneObject& f = circle("Finger", {0, 0}, 30);
    f.addComponent<Eater>(&finger);
    // Both letters overlap the finger in the same frame, so the second enter has to be delivered
    // correctly after the first handler has already changed the scene.
    circle("a", {10, 0}, 10).addComponent<Contacts>(&letters);
    circle("b", {-10, 0}, 10).addComponent<Contacts>(&letters);
    frame();
    frame();
    // Each exit directly follows its enter, before the other letter is reported.
    EXPECT_EQ(finger, (Lines{"enter:a", "exit:a", "enter:b", "exit:b"}));
    // The eaten letters heard that the contact ended, never an enter after it.
    EXPECT_EQ(letters, (Lines{"exit:Finger", "exit:Finger"}));
    EXPECT_EQ(f.getComponent<Collider2D>()->contactCount(), 0);
}

TEST_F(TriggerEventsTest, ContactEndsWhenTheAreaTurnsSolid) {
    Lines& finger = newLog();
    SceneObject& f = circle("Finger", {0, 0}, 10);
    f.addComponent<Contacts>(&finger);
    circle("Wall", {5, 0}, 10, false);
    frame();
    // The circles still overlap, so the exit can come only from neither side being a trigger any
    // more. This is a plain field, and the change is checked after the next frame.
    f.getComponent<Collider2D>()->isTrigger = false;
    frame();
    EXPECT_EQ(finger, (Lines{"enter:Wall", "exit:Wall"}));
}

TEST_F(TriggerEventsTest, CollidersOfTheSameObjectIgnoreEachOther) {
    Lines& got = newLog();
    SceneObject& o = circle("Both", {0, 0}, 10);
    // Circle and box share a centre and are both triggers, so they would report each other if they
    // belonged to different objects.
    o.addComponent<BoxCollider2D>(Vec2{10, 10}, true);
    o.addComponent<Contacts>(&got);
    frame();
    EXPECT_TRUE(got.empty());
}

} // namespace
