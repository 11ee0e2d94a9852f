/*
 * Builds small scenes holding an audio controller or a sound manager and checks what their
 * sources, the stored switches and the audio system report. The two build helpers run inside a
 * scene's build callback; after the load the tests reach the component through its static
 * Instance. Controller tests compare playback with the entries of its music and effect tables.
 * Manager tests follow the SoundOn and MusicOn preferences through to mute flags, fades and off
 * markers, with frames stepped by hand between action and check.
 */
#include "ShellFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "game/shell/AudioController.h"
#include "game/shell/SoundManager.h"
#include "game/shell/SoundSettings.h"

using Sound = SoundsNames::Sound;

namespace {

// The audio controller as the game's scenes build it: two sources on children.
AudioController& buildController(wn::Scene& s) {
    auto& root = s.createObject("AudioController");
    auto& ac = root.addComponent<AudioController>();
    // Music and effects get a source each, so starting an effect leaves the music running. The
    // pointers only refer to components held by the child objects.
    ac.bgSource = &root.addChild("Music").addComponent<wn::AudioSource>();
    ac.sfxSound = &root.addChild("Effects").addComponent<wn::AudioSource>();
    return ac;
}

struct AudioShell : ShellFixture {};

TEST_F(AudioShell, TablesHoldEveryNameWithItsClip) {
    load("A", [](wn::Scene& s) { buildController(s); });
    AudioController* ac = AudioController::Instance;
    ASSERT_NE(ac, nullptr);
    for (int i = 0; i < SoundsNames::count; ++i) {
        auto name = Sound(i);
        // The position of a name decides its table: 0 to 2 are looked up as looping music in bG, 3
        // and up as effects in sFX that play once. A music name added beyond index 2 would fail
        // here until this bound moves with it.
        const SoundsInfo* e = i <= 2 ? ac->bG.find(name) : ac->sFX.find(name);
        ASSERT_NE(e, nullptr) << SoundsNames::name(name);
        EXPECT_NE(e->clip, nullptr) << SoundsNames::name(name);
        EXPECT_EQ(e->loop, i <= 2) << SoundsNames::name(name);
    }
}

TEST_F(AudioShell, MusicAlreadyPlayingIsNotRestarted) {
    load("A", [](wn::Scene& s) { buildController(s); });
    AudioController& ac = *AudioController::Instance;
    frames(1);
    ac.PlayBgMusic(Sound::Rodozirer);
    ASSERT_TRUE(ac.bgSource->isPlaying());
    // A second of play puts the time well above zero, so a restart by the next call would show as
    // a drop below the value noted.
    seconds(1.0);
    double before = ac.bgSource->time();
    EXPECT_GT(before, 0.5);
    ac.PlayBgMusic(Sound::Rodozirer);
    EXPECT_GE(ac.bgSource->time(), before); // same voice, still running
    ac.PlayBgMusic(Sound::MainMenu);
    EXPECT_TRUE(ac.bgSource->isPlaying());
    EXPECT_LT(ac.bgSource->time(), 0.1); // another piece starts from the top
    EXPECT_EQ(ac.currentBgClip->sName, Sound::MainMenu);
}

TEST_F(AudioShell, EffectsCutEachOtherAndFollowTheSoundLevel) {
    load("A", [](wn::Scene& s) { buildController(s); });
    AudioController& ac = *AudioController::Instance;
    frames(1);
    ac.PlaySfxSound(Sound::wordSolved);
    const SoundsInfo* solved = ac.sFX.find(Sound::wordSolved);
    EXPECT_EQ(ac.sfxSound->clip(), solved->clip);
    EXPECT_FLOAT_EQ(ac.sfxSound->volume(), solved->voulme);
    ac.PlaySfxSound(Sound::wrongWord);
    EXPECT_EQ(ac.sfxSound->clip(), ac.sFX.find(Sound::wrongWord)->clip);
    // Both effects went through the same source and no music was started, so the whole system has
    // a single voice.
    EXPECT_EQ(engine.audio().activeCount(), 1); // one effect at a time
    // The level is set straight on the field, and the next effect already comes out at volume 0:
    // it is applied when an effect starts.
    ac.soundLevel = 0;
    ac.PlaySfxSound(Sound::hint);
    EXPECT_FLOAT_EQ(ac.sfxSound->volume(), 0.0f);
}

TEST_F(AudioShell, UnknownEntryIsSilentAndHarmless) {
    load("A", [](wn::Scene& s) { buildController(s); });
    AudioController& ac = *AudioController::Instance;
    // Leaves a valid name without a table entry, so the lookup fails for a sound the game does
    // know.
    ac.sFX.AllSounds.erase(
        std::remove_if(ac.sFX.AllSounds.begin(), ac.sFX.AllSounds.end(),
                       [](const SoundsInfo& i) { return i.sName == Sound::PlaySoundbtnGame1; }),
        ac.sFX.AllSounds.end());
    ac.PlaySfxSound(Sound::PlaySoundbtnGame1);
    EXPECT_FALSE(ac.sfxSound->isPlaying());
    ac.PlayBgMusic(Sound::ButtonClick); // not a music entry
    EXPECT_FALSE(ac.bgSource->isPlaying());
}

TEST_F(AudioShell, MusicLevelScalesTheEntryVolume) {
    load("A", [](wn::Scene& s) { buildController(s); });
    AudioController& ac = *AudioController::Instance;
    ac.PlayBgMusic(Sound::Game1);
    float base = ac.bG.find(Sound::Game1)->voulme;
    // Levels are percentages of the entry's own volume: 50 gives half of base and 100 gives base
    // again, which is why base is read from the table and not from the source.
    ac.SetBgMusicLevel(50);
    EXPECT_NEAR(ac.bgSource->volume(), base * 0.5f, 1e-6);
    SettingsPopup popup;
    popup.ChangeMusicLevel(); // 50 -> 0
    EXPECT_EQ(ac.musicLevel, 0);
    popup.ChangeMusicLevel(); // 0 -> 100
    EXPECT_NEAR(ac.bgSource->volume(), base, 1e-6);
}

TEST_F(AudioShell, ASecondControllerRemovesItselfAndTheFirstSurvivesLoads) {
    load("A", [](wn::Scene& s) { buildController(s); });
    AudioController* first = AudioController::Instance;
    load("B", [](wn::Scene& s) { buildController(s); });
    // Gives the second controller time to take itself out of scene B. The first one is then found
    // in the persistent scene, not in the active one.
    frames(2);
    EXPECT_EQ(AudioController::Instance, first);
    EXPECT_EQ(engine.scenes().activeScene()->findPath("AudioController"), nullptr);
    EXPECT_NE(engine.scenes().persistentScene().findPath("AudioController"), nullptr);
}

SoundManager& buildManager(wn::Scene& s) {
    auto& root = s.createObject("SoundManager");
    auto& sm = root.addComponent<SoundManager>();
    auto clip = s.context().audio->loadClip(
        (wn::Platform::defaultContentDir("wordnest") / "sounds/ButtonClick.ogg").string());
    sm.buttonClick = &root.addChild("ButtonClick").addComponent<wn::AudioSource>();
    sm.buttonClick->setClip(clip);
    sm.gameplayMusic = &root.addChild("Gameplay").addComponent<wn::AudioSource>();
    sm.gameplayMusic->setClip(s.context().audio->loadClip(
        (wn::Platform::defaultContentDir("wordnest") / "sounds/Rodozirer.ogg").string()));
    // A source two levels down, with no clip and no field pointing to it. It shows that muting
    // reaches all descendants and not just the sources the manager has fields for.
    root.addChild("Nested").addChild("Deeper").addComponent<wn::AudioSource>();
    return sm;
}

TEST_F(AudioShell, FirstStartWritesBothSwitchesAndLaterStartsReadThem) {
    load("A", [](wn::Scene& s) { buildManager(s); });
    frames(1);
    // The fallback of -1 tells a switch that was never written from one stored as off, which is 0.
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 1);
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 1);
    EXPECT_TRUE(engine.platform().keepAwake());
}

TEST_F(AudioShell, StoredSwitchesAreLoaded) {
    // Both switches must be stored before the load, because the manager picks them up as it
    // starts.
    prefs().setInt("SoundOn", 0);
    prefs().setInt("MusicOn", 0);
    load("A", [](wn::Scene& s) { buildManager(s); });
    frames(1);
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 0) << "a later start keeps what the player chose";
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 0);
    for (auto* s : SoundManager::Instance->object().getComponentsInChildren<wn::AudioSource>(true))
        EXPECT_TRUE(s->mute()) << s->object().name();
    SoundManager::Instance->Play_ButtonClick();
    SoundManager::Instance->Play_GameplayMusic();
    EXPECT_EQ(engine.audio().audibleCount(), 0);
}

TEST_F(AudioShell, ToggleTurnsBothOffTogetherMutesEveryChildAndShowsTheMarker) {
    wn::SceneObject* marker = nullptr;
    load("A", [&](wn::Scene& s) {
        // The marker is created by the build callback, so it is captured by reference and can be
        // used only once the load has run.
        buildManager(s);
        marker = &s.createObject("SoundOff");
    });
    frames(1);
    SoundManager::ShowMarkerState(marker);
    EXPECT_FALSE(marker->activeSelf());
    SoundManager::ToggleSoundAndMusic(engine.context(), marker);
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 0);
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 0);
    EXPECT_TRUE(marker->activeSelf());
    auto sources = SoundManager::Instance->object().getComponentsInChildren<wn::AudioSource>(true);
    // ButtonClick, Gameplay and the nested Deeper one.
    ASSERT_EQ(sources.size(), 3u);
    for (auto* s : sources)
        EXPECT_TRUE(s->mute());
    SoundManager::Instance->Play_ButtonClick(); // sound is off: nothing plays
    EXPECT_FALSE(SoundManager::Instance->buttonClick->isPlaying());
    SoundManager::ToggleSoundAndMusic(engine.context(), marker);
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 1);
    for (auto* s : sources)
        EXPECT_FALSE(s->mute());
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(AudioShell, FadeOutLowersStepByStepThenStopsAndRestoresTheVolume) {
    load("A", [](wn::Scene& s) { buildManager(s); });
    frames(1);
    SoundManager& sm = *SoundManager::Instance;
    ASSERT_EQ(prefs().getInt("MusicOn", -1), 1); // the fade runs only while music is on
    // A low starting volume keeps the fade short. It has to be set before the fade starts, as this
    // is the value expected back at the end.
    sm.gameplayMusic->setVolume(0.02f);
    sm.Play_GameplayMusic();
    ASSERT_TRUE(sm.gameplayMusic->isPlaying());
    sm.Stop_GameplayMusic(); // 0.005 a frame: four frames to silence
    frames(2);
    EXPECT_TRUE(sm.gameplayMusic->isPlaying());
    EXPECT_LT(sm.gameplayMusic->volume(), 0.02f);
    // After two frames the volume is near 0.01 and the music still plays. Four more make six, past
    // the four the fade needs, so the source has stopped and is back at 0.02, ready for the next
    // play.
    frames(4);
    EXPECT_FALSE(sm.gameplayMusic->isPlaying());
    EXPECT_FLOAT_EQ(sm.gameplayMusic->volume(), 0.02f);
}

TEST_F(AudioShell, SoundSettingsPersistEachSwitchAndShowItsMarker) {
    load("A", [](wn::Scene& s) {
        buildManager(s);
        auto& panel = s.createObject("Settings");
        panel.addChild("SoundOnOff").setActive(false);
        panel.addChild("MusicOnOff").setActive(false);
        panel.addComponent<SoundSettings>();
    });
    frames(2);
    auto* settings = engine.scenes().activeScene()->findObjectOfType<SoundSettings>();
    wn::SceneObject* soundMarker = engine.scenes().activeScene()->findPath("Settings/SoundOnOff");
    // Unlike ToggleSoundAndMusic, each call flips one key: here SoundOn becomes 0 while MusicOn
    // stays 1. The marker means "off", so it shows at 0 and hides again at 1.
    settings->SoundOnOff();
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 0);
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 1);
    EXPECT_TRUE(soundMarker->activeSelf());
    settings->MusicOnOff();
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 0);
    settings->SoundOnOff();
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 1);
    EXPECT_FALSE(soundMarker->activeSelf());
}

} // namespace
