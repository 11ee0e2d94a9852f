/*
 * Pins down the order in which scenes, objects and components come to life, run and die. Scenes
 * are registered as builder functions, loaded through the scene manager and then advanced by a
 * hand-written frame that runs the phases one after another. Recorder components append each
 * callback to a shared log, and the tests compare that log with the exact expected sequence.
 * Further tests cover deferred destruction, weak references, scene switches, background loading,
 * lookups and reparenting.
 */
#include "engine/scene/SceneManager.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wn;

namespace {

// Writes each lifecycle callback as "tag.event" to a log it does not own. The log must outlive the
// component, since onDisable and onDestroy also write during teardown.
struct Recorder : Component {
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void awake() override { log->push_back(tag + ".awake"); }
    void onEnable() override { log->push_back(tag + ".enable"); }
    void start() override { log->push_back(tag + ".start"); }
    void update() override { log->push_back(tag + ".update"); }
    void lateUpdate() override { log->push_back(tag + ".late"); }
    void onDisable() override { log->push_back(tag + ".disable"); }
    void onDestroy() override { log->push_back(tag + ".destroy"); }
};

struct Fixture : ::testing::Test {
    EngineContext ctx;
    std::vector<std::string> log; // outlives the scenes, whose teardown still records
    // Built on ctx and declared last, so it is destroyed first, while the context and the log
    // still exist.
    SceneManager scenes{ctx};
    // Plays one frame at 60 per second. Each phase covers all scenes before the next begins, so no
    // lateUpdate precedes another scene's update. Destroys are processed after the last callbacks,
    // and a requested scene switch is applied at the very end, so the old scene still gets its
    // full frame.
    void frame() {
        ctx.time.frameCount++;
        ctx.clock.frame = ctx.time.frameCount;
        ctx.time.time += 1.0 / 60;
        ctx.clock.gameTime = ctx.time.time;
        scenes.forEachScene([](Scene& s) { s.runUpdate(); });
        scenes.forEachScene([](Scene& s) { s.runRoutines(); });
        scenes.forEachScene([](Scene& s) { s.runLateUpdate(); });
        scenes.forEachScene([](Scene& s) { s.runEndOfFrame(); });
        scenes.forEachScene([](Scene& s) { s.processDestroys(); });
        scenes.applyPendingSwitch();
    }
};

std::vector<std::string> filtered(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& s : log)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

TEST_F(Fixture, SceneBuildWakesEverythingBeforeAnyStartAndStartsBeforeFirstUpdate) {
    scenes.registerScene("A", [&](Scene& s) {
        auto& a = s.createObject("a");
        a.addComponent<Recorder>(&log, "a");
        // b is created after a, yet a's awake must not run before b exists.
        auto& b = a.addChild("b");
        b.addComponent<Recorder>(&log, "b");
        EXPECT_TRUE(log.empty());
    });
    ASSERT_TRUE(scenes.loadSceneNow("A"));
    // Waking goes object by object, parent first: a gets both awake and enable before b gets its
    // awake.
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
    log.clear();
    frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(Fixture, InactiveObjectsWakeOnFirstActivationAndDisableOnDeactivation) {
    scenes.registerScene("A", [&](Scene& s) {
        auto& popup = s.createObject("popup");
        // Switched off while the scene is still being built, so the load finds it inactive and
        // gives its component no callback at all.
        popup.setActive(false);
        popup.addComponent<Recorder>(&log, "p");
    });
    scenes.loadSceneNow("A");
    frame();
    EXPECT_TRUE(log.empty());
    SceneObject* popup = scenes.activeScene()->findPath("popup");
    popup->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.awake", "p.enable"}));
    frame();
    // Off and on again between two frames gives disable and enable at once, but no second awake or
    // start: those two run once in a component's life.
    popup->setActive(false);
    popup->setActive(true);
    frame();
    EXPECT_EQ(filtered(log, "p."),
              (std::vector<std::string>{"p.awake", "p.enable", "p.start", "p.update", "p.late", "p.disable",
                                        "p.enable", "p.update", "p.late"}));
}

TEST_F(Fixture, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        SceneObject* victim;
        std::vector<std::string>* log;
        void update() override {
            victim->destroy();
            log->push_back("killer.update");
        }
    };
    scenes.registerScene("A", [&](Scene& s) {
        // The killer is created before the victim, so its update comes first and the victim's own
        // update must be skipped. The victim's start is still logged because starts run ahead of
        // all updates.
        auto& k = s.createObject("killer").addComponent<Killer>();
        auto& v = s.createObject("victim");
        v.addComponent<Recorder>(&log, "v");
        v.addChild("child").addComponent<Recorder>(&log, "c");
        // The pointers can be filled in after addComponent because no callback runs until the
        // builder has returned.
        k.victim = &v;
        k.log = &log;
    });
    scenes.loadSceneNow("A");
    log.clear();
    frame();
    // From the destroy call on, the subtree takes no part in the frame; its
    // callbacks run at the end of the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"v.start", "c.start", "killer.update", "v.disable", "v.destroy",
                                             "c.disable", "c.destroy"}));
    EXPECT_EQ(scenes.activeScene()->findPath("victim"), nullptr);
    // Only the killer is left; both recorders of the destroyed subtree must also have gone from
    // the scene's component list.
    EXPECT_EQ(scenes.activeScene()->components().size(), 1u);
}

TEST_F(Fixture, ObjectsDestroyedBeforeTheirFirstFrameNeverStart) {
    scenes.registerScene("A", [&](Scene& s) { s.createObject("x").addComponent<Recorder>(&log, "x"); });
    scenes.loadSceneNow("A");
    // Loading has already run awake and enable, so the object still owes disable and destroy.
    // Start would come with the first frame, and a destroyed object no longer gets it.
    scenes.activeScene()->findPath("x")->destroy();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"x.awake", "x.enable", "x.disable", "x.destroy"}));
}

TEST_F(Fixture, RefsTurnNullWhenTheObjectDies) {
    scenes.registerScene("A", [&](Scene& s) { s.createObject("x"); });
    scenes.loadSceneNow("A");
    Ref<SceneObject> r = scenes.activeScene()->findPath("x")->ref();
    ASSERT_TRUE(r);
    r->destroy();
    EXPECT_TRUE(r); // still alive until the frame ends
    frame();
    EXPECT_FALSE(r);
}

TEST_F(Fixture, ReactivationFromOnDisableIsAppliedAfterTheChange) {
    // Switches its own object back on from inside the callback that reports it being switched off.
    // The request has to wait until the running change is complete; the count of 1 shows that the
    // two do not chase each other in a loop.
    struct Sticky : Component {
        int disables = 0;
        void onDisable() override {
            ++disables;
            object().setActive(true);
        }
    };
    scenes.registerScene("A", [&](Scene& s) { s.createObject("menu").addComponent<Sticky>(); });
    scenes.loadSceneNow("A");
    SceneObject* menu = scenes.activeScene()->findPath("menu");
    menu->setActive(false);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(menu->getComponent<Sticky>()->disables, 1);
}

TEST_F(Fixture, PersistentObjectsSurviveLoadsAndSceneObjectsDoNot) {
    scenes.registerScene("A", [&](Scene& s) {
        auto& keeper = s.createObject("keeper");
        keeper.addComponent<Recorder>(&log, "k");
        s.createObject("local").addComponent<Recorder>(&log, "l");
    });
    scenes.registerScene("B", [&](Scene& s) { s.createObject("other"); });
    scenes.loadSceneNow("A");
    // Marked before the first frame, so the keeper gets its start in the frame below and must not
    // get another after the switch.
    scenes.dontDestroyOnLoad(*scenes.activeScene()->findPath("keeper"));
    frame();
    log.clear();
    // Only requests the switch. The frame that follows still updates scene A, which is why the
    // expected log has l.update and l.late ahead of l.disable and l.destroy.
    ASSERT_TRUE(scenes.loadScene("B"));
    frame(); // the switch happens at the end of this frame
    EXPECT_EQ(scenes.activeScene()->name(), "B");
    // Searched through the manager, as the active scene is now B, whose builder made nothing but
    // "other".
    EXPECT_NE(scenes.find("keeper"), nullptr);
    EXPECT_EQ(scenes.find("local"), nullptr);
    EXPECT_EQ(filtered(log, "l."),
              (std::vector<std::string>{"l.update", "l.late", "l.disable", "l.destroy"}));
    log.clear();
    frame();
    // The survivor goes on with plain updates: no awake, enable or start is repeated in the new
    // scene.
    EXPECT_EQ(log, (std::vector<std::string>{"k.update", "k.late"}));
}

TEST_F(Fixture, UnknownSceneReportsWhy) {
    std::string err;
    // An unregistered name is refused at the call itself: false here, a null operation from the
    // async variant, with the scene's name in the error text.
    EXPECT_FALSE(scenes.loadScene("Nope", &err));
    EXPECT_NE(err.find("Nope"), std::string::npos);
    EXPECT_EQ(scenes.loadSceneAsync("Nope", &err), nullptr);
}

TEST_F(Fixture, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    scenes.registerScene("A", [&](Scene& s) { s.createObject("a"); });
    scenes.registerScene("B", [&](Scene& s) { s.createObject("b"); });
    scenes.loadSceneNow("A");
    auto op = scenes.loadSceneAsync("B");
    ASSERT_TRUE(op);
    // Must be cleared before the first background step, or the load could run through and switch
    // scenes.
    op->allowSceneActivation = false;
    // Five rounds show that this is a lasting hold: progress stays at 0.9 and scene A remains
    // active however often the load is stepped.
    for (int i = 0; i < 5; ++i) {
        scenes.stepBackgroundLoads();
        frame();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes.activeScene()->name(), "A");
    op->allowSceneActivation = true;
    // Allowing activation changes nothing by itself. It takes another background step and the end
    // of a frame, where pending switches are applied, for B to become active.
    scenes.stepBackgroundLoads();
    frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeScene()->name(), "B");
}

TEST_F(Fixture, RequiredLookupLogsTheFullPathAndOptionalIsQuiet) {
    // Static storage lets the hook's lambda write to it without a capture.
    static std::string failure;
    setLookupFailureHook([](const std::string& m) { failure = m; });
    scenes.registerScene("A", [&](Scene& s) { s.createObject("Canvas").addChild("PopUps", true); });
    scenes.loadSceneNow("A");
    SceneObject* canvas = scenes.activeScene()->findPath("Canvas");
    EXPECT_NE(canvas->find("PopUps"), nullptr);
    // The optional lookup goes first, while the message is still empty, so the check below can
    // prove that it reported nothing.
    EXPECT_EQ(canvas->findOptional("PopUps/Pause"), nullptr);
    EXPECT_TRUE(failure.empty());
    EXPECT_EQ(canvas->find("PopUps/Pause"), nullptr);
    // The search path is relative to Canvas, but the message starts with the name of the object
    // searched from, so the log shows the full path.
    EXPECT_EQ(failure, "Missing object: Canvas/PopUps/Pause");
    // The hook is set through a free function rather than the fixture, so it is taken out again
    // before other tests run.
    setLookupFailureHook(nullptr);
}

TEST_F(Fixture, FindByNameSkipsInactiveAndTagsWork) {
    scenes.registerScene("A", [&](Scene& s) {
        auto& a = s.createObject("a");
        a.addChild("hidden").setActive(false);
        auto& t = a.addChild("tagged");
        t.setTag("Player");
    });
    scenes.loadSceneNow("A");
    Scene& s = *scenes.activeScene();
    // The search by name passes over inactive objects, while an explicit path still reaches them;
    // code that wants to switch on a hidden object needs the path.
    EXPECT_EQ(s.find("hidden"), nullptr);
    EXPECT_NE(s.findPath("a/hidden"), nullptr);
    ASSERT_NE(s.findWithTag("Player"), nullptr);
    EXPECT_EQ(s.findWithTag("Player")->name(), "tagged");
}

TEST_F(Fixture, ReparentingKeepsTheWorldPosition) {
    scenes.registerScene("A", [&](Scene& s) {
        auto& p = s.createObject("p");
        p.transform().setLocalPosition({10, 0, 0});
        p.transform().setLocalScale(2);
        s.createObject("c").transform().setLocalPosition({14, 4, 0});
    });
    scenes.loadSceneNow("A");
    Scene& s = *scenes.activeScene();
    SceneObject* c = s.findPath("c");
    // The world position stays (14,4), so the local one is recomputed against a parent at (10,0)
    // with scale 2: (14-10)/2 = 2 and (4-0)/2 = 2.
    c->setParent(s.findPath("p"));
    EXPECT_NEAR(c->transform().position().x, 14, 1e-4);
    EXPECT_NEAR(c->transform().localPosition().x, 2, 1e-4);
    EXPECT_NEAR(c->transform().localPosition().y, 2, 1e-4);
    EXPECT_EQ(s.findPath("p/c"), c);
}

TEST_F(Fixture, DestroyImmediateDuringUpdateIsRefusedAndDeferred) {
    struct Eager : Component {
        SceneObject* victim;
        // Called in the middle of the update phase, where removing an object would change what is
        // being walked through. The scene logs a hint to use destroy() and puts the removal off,
        // so v is gone once the frame has ended.
        void update() override { scene().destroyImmediate(*victim); }
    };
    scenes.registerScene("A", [&](Scene& s) {
        auto& v = s.createObject("v");
        s.createObject("e").addComponent<Eager>().victim = &v;
    });
    scenes.loadSceneNow("A");
    wn::log::Capture cap;
    // The warning is expected, so it is kept off the console; the capture still receives it. Echo
    // is switched on again right after the frame.
    wn::log::setEchoToStderr(false);
    frame();
    wn::log::setEchoToStderr(true);
    EXPECT_TRUE(cap.contains("use destroy()"));
    EXPECT_EQ(scenes.activeScene()->findPath("v"), nullptr);
}

} // namespace
