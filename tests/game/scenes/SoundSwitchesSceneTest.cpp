// The sound and music switches against the real screens: the home menu, a word
// level and a room, built by their scene builders on the shipped content, one
// after the other on one engine as a player goes through them. What counts is
// what the audio system says can be heard.
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/AudioController.h"
#include "game/shell/SoundManager.h"
#include "game/shell/SoundSettings.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sound = SoundsNames::Sound;

struct SoundSwitchesScreens : wn::test::HeadlessEngineTest {
    SoundSwitchesScreens() : HeadlessEngineTest(wn::test::headlessConfig(5, 270, 480, false)) {}

    void SetUp() override {
        HeadlessEngineTest::SetUp();
        if (HasFatalFailure()) return;
        registerGameScenes(engine);
        // A later start: consent given, the opening story and the level tutorial seen.
        prefs().setString("story_at_game_start", "ss");
        prefs().setString("tutpopupShown", "true");
    }
    wn::PreferenceStore& prefs() { return engine.prefs(); }
    int audible() { return engine.audio().audibleCount(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60.0);
    }
    void enter(const std::string& scene) {
        std::string why;
        ASSERT_TRUE(engine.scenes().loadSceneNow(scene, &why)) << why;
        frames(60);
    }
    // The first object of that name on the screen, hidden ones included.
    wn::SceneObject* named(const std::string& name) {
        for (const auto& root : engine.scenes().activeScene()->roots()) {
            if (root->name() == name) return root.get();
            if (wn::SceneObject* o = root->findDescendant(name)) return o;
        }
        return nullptr;
    }
    void tap(wn::SceneObject* o, const std::string& what) {
        ASSERT_NE(o, nullptr) << what;
        ASSERT_TRUE(o->activeInHierarchy()) << what;
        wn::Vec2 p;
        ASSERT_TRUE(engine.ui().objectScreenCenter(*o, p)) << what;
        engine.input().pointerMoveTo(p);
        engine.input().pointerDownAt(p);
        frames(1);
        engine.input().pointerUpAt(p);
        frames(1);
    }
    // Everything the game has to play sound with, all at once.
    void playEverything() {
        AudioController& ac = *AudioController::Instance;
        for (Sound music : {Sound::MainMenu, Sound::Rodozirer, Sound::Game1})
            ac.PlayBgMusic(music);
        ac.PlaySfxSound(Sound::wordSolved);
        SoundManager& sm = *SoundManager::Instance;
        sm.Play_ButtonClick();
        sm.Play_MenuMusic();
        sm.Play_GameplayMusic();
        sm.Play_Sound(sm.wordSolved);
        frames(1);
    }
};

// Each screen of the journey with a tap on one of its own buttons (which clicks).
struct Screen {
    const char* scene;
    const char* button;
};
const std::vector<Screen> kJourney = {
    {"Menu", "SettingsButton"},
    {"Level", "Pause"},
    {"decor1", "SettingsButton"},
};

TEST_F(SoundSwitchesScreens, StoredOffNothingIsHeardOnAnyScreenUntilASwitchComesBackOn) {
    prefs().setInt("SoundOn", 0);
    prefs().setInt("MusicOn", 0);
    for (const Screen& s : kJourney) {
        SCOPED_TRACE(s.scene);
        enter(s.scene);
        EXPECT_EQ(audible(), 0) << "on arrival";
        EXPECT_TRUE(engine.audio().outputPaused()) << "a silent screen mixes nothing";
        tap(named(s.button), s.button);
        playEverything();
        EXPECT_EQ(audible(), 0) << "after a tap and every music and effect";
        EXPECT_TRUE(engine.audio().outputPaused());
    }
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 0);
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 0);

    // The room's music went on silently; its switch lets it be heard from where it is.
    wn::AudioSource* music = AudioController::Instance->bgSource;
    ASSERT_TRUE(music->isPlaying());
    const double before = music->time();
    engine.scenes().activeScene()->findObjectOfType<SoundSettings>(true)->MusicOnOff();
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 1);
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 0);
    EXPECT_EQ(audible(), 1) << "the music alone";
    EXPECT_FALSE(engine.audio().outputPaused()) << "heard, so mixed";
    EXPECT_GT(music->effectiveVolume(), 0.0f);
    EXPECT_GE(music->time(), before);
    AudioController::Instance->PlaySfxSound(Sound::wordSolved);
    EXPECT_EQ(audible(), 1) << "effects stay silent while sound is off";

    prefs().setInt("SoundOn", 1); // the store is the switch, whoever writes it
    AudioController::Instance->PlaySfxSound(Sound::wordSolved);
    EXPECT_EQ(audible(), 2);
}

TEST_F(SoundSwitchesScreens, EachScreensOwnControlsSilenceWhatPlaysAndBringTheMusicBack) {
    struct Case {
        const char* scene;
        // Tapped in order, by object name: turns both switches off, and then on again.
        std::vector<const char*> off, on;
    };
    const std::vector<Case> cases = {
        {"Menu", {"SettingsButton", "MusicButton", "SoundButton"}, {"MusicButton", "SoundButton"}},
        {"Level", {"SoundButton"}, {"SoundButton"}},
        {"MainScene", {"SoundButton"}, {"SoundButton"}},
        {"decor1", {"SettingsButton", "SoundButton", "MusicButton"}, {"SoundButton", "MusicButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        enter(c.scene);
        ASSERT_GE(audible(), 1) << "the screen's music";
        for (const char* b : c.off) {
            tap(named(b), b);
            frames(30); // a popup opening
        }
        EXPECT_EQ(prefs().getInt("SoundOn", -1), 0);
        EXPECT_EQ(prefs().getInt("MusicOn", -1), 0);
        EXPECT_EQ(audible(), 0) << "right after the switch, the click of its button included";
        frames(120);
        EXPECT_EQ(audible(), 0);
        for (const char* b : c.on)
            tap(named(b), b);
        EXPECT_EQ(prefs().getInt("SoundOn", -1), 1);
        EXPECT_EQ(prefs().getInt("MusicOn", -1), 1);
        EXPECT_TRUE(AudioController::Instance->bgSource->isPlaying());
        EXPECT_GT(AudioController::Instance->bgSource->effectiveVolume(), 0.0f) << "the music is heard again";
        // Music off and on again lets the screen's music go on; no second copy starts.
        const SoundManager& sm = *SoundManager::Instance;
        EXPECT_FALSE(sm.menuMusic->isPlaying() || sm.gameplayMusic->isPlaying()) << "one music at a time";
    }
}

TEST_F(SoundSwitchesScreens, AResetOnTheSelectionScreenBringsTheSoundBackAsAFirstStartHasIt) {
    prefs().setInt("SoundOn", 0);
    prefs().setInt("MusicOn", 0);
    enter("MainScene");
    EXPECT_EQ(audible(), 0);
    tap(named("ResetButton"), "ResetButton");
    frames(30);
    tap(engine.scenes().activeScene()->findPath("Canvas/PopUps/ResetConfirm/AnimationHolder/Yes"), "Yes");
    frames(60);
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 1);
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 1);
    EXPECT_TRUE(AudioController::Instance->bgSource->isPlaying());
    EXPECT_GT(AudioController::Instance->bgSource->effectiveVolume(), 0.0f);
}

} // namespace
