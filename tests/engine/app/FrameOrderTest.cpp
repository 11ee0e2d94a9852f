/*
 * Steps a headless engine by hand and checks what happens within a frame, how the time scale
 * affects the two clocks, and that a data folder belongs to one running engine at a time. For the
 * frame order, a component and a routine append words to one shared log, and the test compares
 * that log frame by frame.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace wn;

namespace {

// Points at the test's local vector, because the component is created inside the scene and has no
// other link to the test. It must be set before the first step and is cleared once the engine has
// shut down.
std::vector<std::string>* g_log = nullptr;

struct Phases : Component {
    int frame = 0;
    void update() override {
        g_log->push_back("update");
        if (++frame == 2) {
            // The lambda captures nothing on purpose: it is a temporary that is gone after this
            // statement, while the coroutine goes on in later frames and could not reach any
            // captures then. The body runs at once up to the first co_await, so "routine" is
            // logged inside update().
            startRoutine([]() -> Routine {
                g_log->push_back("routine");
                co_await nextFrame();
                g_log->push_back("routine-next");
                co_await endOfFrame();
                g_log->push_back("end-of-frame");
            }());
            context().prefs->setInt("frame", frame);
        }
    }
    void lateUpdate() override { g_log->push_back("late"); }
    void onAnimationEvent(std::string_view name) override { g_log->push_back("anim:" + std::string(name)); }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> log;
    g_log = &log;
    EngineConfig c;
    c.headless = true;
    c.memoryPrefs = true;
    c.audioDevice = false;
    Engine engine(c);
    ASSERT_TRUE(engine.init(nullptr));
    auto ctrl = std::make_shared<AnimatorController>();
    // The looping clip is as long as one step, so its event at 0 comes round once in every frame.
    AnimationClip clip("Beat", 1.0f / 60, true);
    clip.addEvent(0, "beat");
    ctrl->addState("Beat", std::move(clip));
    engine.scenes().registerScene("S", [&](Scene& s) {
        SceneObject& o = s.createObject("o");
        o.addComponent<Phases>();
        o.addComponent<Animator>(ctrl);
    });
    engine.scenes().loadSceneNow("S");
    engine.step(1.0 / 60);
    log.clear();
    engine.step(1.0 / 60); // frame 2 starts the routine inside update
    engine.step(1.0 / 60);
    // Frame 2 writes four entries and the rest belong to frame 3, so another word logged in frame
    // 2 means moving this split.
    std::vector<std::string> frame2(log.begin(), log.begin() + 4);
    EXPECT_EQ(frame2, (std::vector<std::string>{"update", "routine", "anim:beat", "late"}));
    std::vector<std::string> frame3(log.begin() + 4, log.end());
    EXPECT_EQ(frame3,
              (std::vector<std::string>{"update", "routine-next", "anim:beat", "late", "end-of-frame"}));
    EXPECT_EQ(engine.prefs().getInt("frame"), 2);
    engine.shutdown();
    g_log = nullptr;
}

TEST(FrameOrder, TimeScaleSlowsGameTimeOnly) {
    EngineConfig c;
    c.headless = true;
    c.memoryPrefs = true;
    c.audioDevice = false;
    Engine engine(c);
    ASSERT_TRUE(engine.init(nullptr));
    engine.setTimeScale(0.5f);
    for (int i = 0; i < 60; ++i)
        engine.step(1.0 / 60);
    // Sixty steps make 1 s of real time, and half of that is 0.5 s of game time.
    EXPECT_NEAR(engine.context().time.time, 0.5, 1e-6);
    EXPECT_NEAR(engine.context().time.unscaledTime, 1.0, 1e-6);
}

TEST(EngineStart, ASecondGameOnTheSameDataFolderIsRefused) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("wn-engine-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    EngineConfig c;
    c.headless = true;
    c.audioDevice = false;
    c.dataDir = dir;
    Engine first(c);
    ASSERT_TRUE(first.init(nullptr));
    Engine second(c);
    std::string why;
    EXPECT_FALSE(second.init(&why));
    EXPECT_NE(why.find("already running"), std::string::npos) << why;
    first.prefs().setString("kept", "yes");
    first.shutdown();
    // Starts while `first` still exists as an object, so it is shutdown() that gives the folder
    // free, not the destructor. The preference read below has gone through the disk, since
    // memoryPrefs is left off here.
    Engine third(c);
    ASSERT_TRUE(third.init(&why)) << why;
    EXPECT_EQ(third.prefs().getString("kept"), "yes");
    third.shutdown();
    std::filesystem::remove_all(dir);
}

} // namespace
