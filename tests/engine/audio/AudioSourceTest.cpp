// Audio sources on the silent back-end: play, stop, pause, loop and finish in
// stepped time; volume x master x mute; and the component lifecycle.
#include "AudioFixtures.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

using namespace wn;

namespace {

// At 1000 Hz mono one sample lasts a millisecond, so 0.5 s is 500 samples and the step arithmetic
// below stays easy to follow.
std::shared_ptr<AudioClip> clipOf(double seconds, const char* name = "tone") {
    return AudioClip::fromSamples(name, 1000, 1, std::vector<int16_t>(size_t(seconds * 1000), 100));
}

// Gives each test an open silent AudioSystem, a scene whose context points at it, and one source
// with no clip yet. obj and src are borrowed from the scene and end with it.
struct Speaker : ::testing::Test {
    AudioSystem audio;
    EngineContext ctx;
    std::unique_ptr<Scene> scene;
    SceneObject* obj = nullptr;
    AudioSource* src = nullptr;

    void SetUp() override {
        log::setEchoToStderr(false);
        // No device is asked for, so playback advances only when a test calls step() and does not
        // depend on the wall clock.
        audio.open(false);
        ctx.audio = &audio;
        scene = std::make_unique<Scene>("test", ctx);
        obj = &scene->createObject("speaker");
        src = &obj->addComponent<AudioSource>();
    }
    void TearDown() override {
        // The scene goes first, while the audio system its sources play on still exists.
        scene.reset();
        log::setEchoToStderr(true);
    }
    void steps(int n, double dt) {
        for (int i = 0; i < n; ++i)
            audio.step(dt);
    }
};

TEST_F(Speaker, OneShotPlaysForItsDurationInSteppedTime) {
    src->setClip(clipOf(0.5));
    src->play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(audio.audibleCount(), 1);
    steps(3, 0.1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3, 1e-9);
    // Five steps of 0.1 s reach the clip's 0.5 s end. A finished source reports time 0, not its
    // last position.
    steps(2, 0.1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio.audibleCount(), 0);
    EXPECT_EQ(src->time(), 0.0);
}

TEST_F(Speaker, LoopKeepsPlayingAndWrapsItsTime) {
    src->setClip(clipOf(0.5));
    src->setLoop(true);
    src->play();
    // 1.3 s into a 0.5 s loop is two full laps and 0.3 s of the third.
    steps(13, 0.1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3, 1e-9);
    src->stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio.activeCount(), 0);
}

TEST_F(Speaker, PlayRestartsFromTheStartOnOneVoice) {
    src->setClip(clipOf(1.0));
    src->play();
    steps(6, 0.1);
    src->play();
    EXPECT_NEAR(src->time(), 0.0, 1e-9);
    EXPECT_EQ(audio.activeCount(), 1);
    // 0.6 s before the restart and 0.6 s after add up to more than the 1.0 s clip, so the source
    // still plays only if the restart reset its position.
    steps(6, 0.1);
    EXPECT_TRUE(src->isPlaying()) << "the restart runs its full length";
}

TEST_F(Speaker, PauseHoldsThePositionAndIsNotHeard) {
    src->setClip(clipOf(0.5));
    src->play();
    steps(2, 0.1);
    src->pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio.audibleCount(), 0);
    // A paused source keeps its voice: it still counts as active, just not as audible.
    EXPECT_EQ(audio.activeCount(), 1);
    // Two seconds pass, four times the clip's length, and the position must stay at 0.2. The three
    // steps after unPause() then cover the 0.3 s that was left.
    steps(20, 0.1);
    EXPECT_NEAR(src->time(), 0.2, 1e-9);
    src->unPause();
    EXPECT_TRUE(src->isPlaying());
    steps(3, 0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(Speaker, EffectiveVolumeIsVolumeTimesMasterAndZeroWhenMuted) {
    const struct {
        float volume, master;
        bool mute;
        // The expected product, capped at full volume: 0.5 x 0.8 is 0.4, while 1.5 x 2.0 gives 1
        // and not 3.
        float heard;
    } cases[] = {
        {1.0f, 1.0f, false, 1.0f}, {0.5f, 0.8f, false, 0.4f}, {0.5f, 0.8f, true, 0.0f},
        {1.0f, 0.0f, false, 0.0f}, {0.0f, 1.0f, false, 0.0f}, {1.5f, 2.0f, false, 1.0f},
    };
    src->setClip(clipOf(10.0));
    src->setLoop(true);
    src->play();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " x " << c.master << (c.mute ? " muted" : ""));
        // Changed while playing: takes effect at once.
        src->setVolume(c.volume);
        src->setMute(c.mute);
        audio.setMasterVolume(c.master);
        EXPECT_NEAR(src->effectiveVolume(), c.heard, 1e-6);
        EXPECT_EQ(audio.audibleCount(), c.heard > 0 ? 1 : 0);
        EXPECT_TRUE(src->isPlaying()) << "silent is not stopped";
    }
}

TEST_F(Speaker, ANewClipStopsTheOldOneTheSameClipDoesNot) {
    auto a = clipOf(1.0, "a");
    src->setClip(a);
    src->play();
    // Setting the clip the source already has must not interrupt it. Only a different clip stops
    // playback and frees the voice.
    src->setClip(a);
    EXPECT_TRUE(src->isPlaying());
    src->setClip(clipOf(1.0, "b"));
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio.activeCount(), 0);
}

TEST_F(Speaker, DisablingOrDestroyingStopsTheSound) {
    src->setClip(clipOf(5.0));
    src->play();
    obj->setActive(false);
    EXPECT_FALSE(src->isPlaying());
    obj->setActive(true);
    EXPECT_FALSE(src->isPlaying()) << "re-enabling does not resume";

    src->play();
    src->setEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    src->setEnabled(true);

    src->play();
    // src points at a destroyed component once this is carried out, so the rest of the test works
    // with a new source.
    scene->destroy(*src);
    scene->processDestroys();
    EXPECT_EQ(audio.activeCount(), 0);

    auto& other = scene->createObject("other").addComponent<AudioSource>();
    other.setClip(clipOf(5.0));
    other.play();
    // TearDown resets the pointer again, which does nothing on an empty unique_ptr.
    scene.reset(); // the whole scene dropped at once
    EXPECT_EQ(audio.activeCount(), 0);
}

TEST_F(Speaker, PlayOnAwakeStartsOnTheFirstEnableOnly) {
    auto& popup = scene->createObject("popup");
    // The object is switched off before the component is added, so the clip and the flag are in
    // place by the time it is first enabled.
    popup.setActive(false);
    auto& chime = popup.addComponent<AudioSource>();
    chime.setClip(clipOf(5.0));
    chime.playOnAwake = true;
    EXPECT_FALSE(chime.isPlaying());
    popup.setActive(true);
    EXPECT_TRUE(chime.isPlaying());
    popup.setActive(false);
    popup.setActive(true);
    EXPECT_FALSE(chime.isPlaying());

    // Without the flag nothing plays by itself.
    auto& quiet = scene->createObject("quiet");
    quiet.setActive(false);
    auto& q = quiet.addComponent<AudioSource>();
    q.setClip(clipOf(5.0));
    quiet.setActive(true);
    EXPECT_FALSE(q.isPlaying());
}

TEST_F(Speaker, ScenesBuiltWithPlayOnAwakeStartWhenTheBuildEnds) {
    // Inside a build the start is held back until endBuild(), which is why a flag set after
    // addComponent() still counts.
    scene->beginBuild();
    auto& music = scene->createObject("music").addComponent<AudioSource>();
    music.setClip(clipOf(30.0));
    music.setLoop(true);
    music.playOnAwake = true; // set after addComponent, as scene builders do
    EXPECT_FALSE(music.isPlaying());
    scene->endBuild();
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(Speaker, NothingPlaysWithoutAClipOrAnAudioSystem) {
    src->play();
    EXPECT_FALSE(src->isPlaying());

    // This context is given no audio system. play() is called twice below to show that the warning
    // is logged once and not on each attempt.
    EngineContext bare;
    Scene quiet("quiet", bare);
    auto& lone = quiet.createObject("lone").addComponent<AudioSource>();
    lone.setClip(clipOf(1.0));
    log::Capture cap;
    lone.play();
    lone.play();
    EXPECT_FALSE(lone.isPlaying());
    EXPECT_EQ(cap.count("has no audio system"), 1) << cap.all();
}

TEST_F(Speaker, VoicesRunOutGracefullyAndStaleSourcesStayStopped) {
    auto clip = clipOf(1.0);
    std::vector<AudioSource*> many;
    // Takes every voice with sources of their own, which leaves src as the one too many. Its
    // play() must fail with a log line and not take a voice from a source that is playing.
    for (int i = 0; i < AudioSystem::kVoiceCount; ++i) {
        auto& s = scene->createObject("s" + std::to_string(i)).addComponent<AudioSource>();
        s.setClip(clip);
        s.play();
        many.push_back(&s);
    }
    EXPECT_EQ(audio.activeCount(), AudioSystem::kVoiceCount);
    log::Capture cap;
    src->setClip(clip);
    src->play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(cap.contains("voices busy")) << cap.all();

    // A finished source's voice goes to a newcomer; the old source must not see it as its own.
    steps(11, 0.1);
    src->setClip(clipOf(5.0));
    src->play();
    EXPECT_TRUE(src->isPlaying());
    for (AudioSource* s : many)
        EXPECT_FALSE(s->isPlaying());
    // The first source's voice may have been handed on since it finished, so its stop() must not
    // act on whoever holds that voice now.
    many.front()->stop(); // a stale stop leaves the newcomer alone
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(Speaker, ASourceOutlivingItsSystemIsHarmless) {
    auto system = std::make_unique<AudioSystem>();
    system->open(false);
    ctx.audio = system.get();
    src->setClip(clipOf(1.0));
    src->play();
    EXPECT_TRUE(src->isPlaying());
    // The system goes away while src is still playing. The source must then report itself stopped,
    // and setVolume() and stop() must cope without a system behind them.
    system.reset();
    ctx.audio = nullptr;
    EXPECT_FALSE(src->isPlaying());
    src->setVolume(0.5f);
    src->stop();
}

} // namespace
