/*
 * Keeps one sound manager across scenes and gates its play and stop calls on two static switches,
 * soundOn and musicOn, which start() fills from the preferences. The toggle flips and saves both,
 * then mutes or unmutes the sources under the manager. Because the switches are static, the toggle
 * still changes them when no instance exists.
 */
#include "game/shell/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"

SoundManager* SoundManager::Instance = nullptr;
int SoundManager::soundOn = 1;
int SoundManager::musicOn = 1;

void SoundManager::awake() {
    // A second manager flags itself and asks to be destroyed. The flag keeps its start() away from
    // the preferences, and onDestroy() leaves Instance alone because it points at the first one.
    if (Instance && Instance != this) {
        duplicate_ = true;
        scene().destroy(*this);
        return;
    }
    Instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
}

void SoundManager::start() {
    if (duplicate_) return;
    wn::PreferenceStore& p = *context().prefs;
    if (p.hasKey("SoundOn")) {
        musicOn = p.getInt("MusicOn");
        soundOn = p.getInt("SoundOn");
    } else {
        soundOn = musicOn = 1;
        p.setInt("SoundOn", 1);
        p.setInt("MusicOn", 1);
        p.save();
    }
    if (context().platform) context().platform->setKeepAwake(true);
}

void SoundManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

static bool hasClip(wn::AudioSource* s) {
    return s && s->clip();
}

void SoundManager::Play_ButtonClick() {
    if (hasClip(buttonClick) && soundOn == 1) buttonClick->play();
}
void SoundManager::Play_MenuMusic() {
    if (hasClip(menuMusic) && musicOn == 1) menuMusic->play();
}
void SoundManager::Stop_MenuMusic() {
    if (hasClip(menuMusic) && musicOn == 1) menuMusic->stop();
}
void SoundManager::Play_GameplayMusic() {
    if (hasClip(gameplayMusic) && musicOn == 1) gameplayMusic->play();
}
void SoundManager::Stop_GameplayMusic() {
    // Fades instead of cutting: from volume 1, steps of 0.005 take about 200 frames.
    if (hasClip(gameplayMusic) && musicOn == 1) FadeOut(gameplayMusic, 0.005f);
}
void SoundManager::Play_Sound(wn::AudioSource* source) {
    if (hasClip(source) && soundOn == 1) source->play();
}

void SoundManager::FadeOut(wn::AudioSource* source, float step) {
    if (!source) return;
    auto ref = source->refAs<wn::AudioSource>();
    // The source and step are parameters, not captures: a coroutine copies its parameters into its
    // frame, while this temporary lambda is gone after the statement.
    startRoutine([](wn::Ref<wn::AudioSource> src, float step) -> wn::Routine {
        if (!src) co_return;
        const float remembered = src->volume();
        // The Ref is tested again after each wait, since the source can be destroyed during the
        // fade.
        while (src && src->volume() > 0) {
            src->setVolume(std::max(0.0f, src->volume() - step));
            co_await wn::nextFrame();
        }
        if (!src) co_return;
        src->stop();
        // Restored only after the stop, so the next play isn't silent.
        src->setVolume(remembered);
    }(ref, step));
}

void SoundManager::setMuteAll(bool mute) {
    // Every audio source on the manager's child objects (and theirs).
    for (auto& child : object().children())
        for (wn::AudioSource* s : child->getComponentsInChildren<wn::AudioSource>(true))
            s->setMute(mute);
}

void SoundManager::MuteAllSounds() {
    setMuteAll(true);
}
void SoundManager::UnmuteAllSounds() {
    setMuteAll(false);
}

void SoundManager::ShowMarkerState(wn::SceneObject* marker) {
    if (marker) marker->setActive(musicOn == 0);
}

void SoundManager::ToggleSoundAndMusic(wn::EngineContext& ctx, wn::SceneObject* marker) {
    wn::PreferenceStore& p = *ctx.prefs;
    // Music alone picks the direction: with music 0 and sound 1, both end up 1.
    if (musicOn == 1) {
        musicOn = soundOn = 0;
        p.setInt("MusicOn", 0);
        p.setInt("SoundOn", 0);
        p.save();
        if (marker) marker->setActive(true);
        if (Instance) Instance->MuteAllSounds();
    } else {
        musicOn = soundOn = 1;
        p.setInt("MusicOn", 1);
        p.setInt("SoundOn", 1);
        p.save();
        if (marker) marker->setActive(false);
        if (Instance) Instance->UnmuteAllSounds();
    }
}
