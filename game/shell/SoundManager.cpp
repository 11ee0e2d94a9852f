/*
 * Keeps a single manager alive across scene loads and holds its audio sources to the stored sound
 * and music switches. awake claims Instance, subscribes to both switches and applies them; from
 * then on a change in the store runs followSwitches, which sets the mutes again. The play and stop
 * methods also read the switch at the moment they are called. ToggleSoundAndMusic only writes the
 * store and sets the marker, so the mutes change through the listeners.
 */
#include "game/shell/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SoundSwitches.h"
#include "game/shell/AudioController.h"

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::awake() {
    if (Instance && Instance != this) {
        // start tests this flag, so a duplicate that still gets started leaves the stored defaults
        // and the keep-awake setting alone.
        duplicate_ = true;
        scene().destroy(*this);
        return;
    }
    Instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
    SoundSwitches switches(*context().prefs);
    soundWatch_ = switches.listen(SoundSwitch::Sound, [this](bool) { followSwitches(); });
    musicWatch_ = switches.listen(SoundSwitch::Music, [this](bool) { followSwitches(); });
    followSwitches();
}

void SoundManager::start() {
    if (duplicate_) return;
    SoundSwitches(*context().prefs).storeDefaultsOnFirstStart();
    // Children added after awake are muted as their switch says, too.
    followSwitches();
    if (context().platform) context().platform->setKeepAwake(true);
}

void SoundManager::onDestroy() {
    // A duplicate being destroyed finds the first manager here and leaves the pointer as it is.
    if (Instance == this) Instance = nullptr;
    // The children go with us; a late change of a switch must not reach them.
    soundWatch_.reset();
    musicWatch_.reset();
}

static bool hasClip(wn::AudioSource* s) {
    return s && s->clip();
}

bool SoundManager::switchOn(bool music) const {
    SoundSwitches switches(*context().prefs);
    return music ? switches.musicOn() : switches.soundOn();
}

void SoundManager::Play_ButtonClick() {
    if (hasClip(buttonClick) && switchOn(false)) buttonClick->play();
}
void SoundManager::Play_MenuMusic() {
    if (hasClip(menuMusic) && switchOn(true)) menuMusic->play();
}
void SoundManager::Stop_MenuMusic() {
    if (hasClip(menuMusic) && switchOn(true)) menuMusic->stop();
}
void SoundManager::Play_GameplayMusic() {
    if (hasClip(gameplayMusic) && switchOn(true)) gameplayMusic->play();
}
void SoundManager::Stop_GameplayMusic() {
    // From full volume, steps of 0.005 take about 200 frames to reach silence.
    if (hasClip(gameplayMusic) && switchOn(true)) FadeOut(gameplayMusic, 0.005f);
}
void SoundManager::Play_Sound(wn::AudioSource* source) {
    if (hasClip(source) && switchOn(false)) source->play();
}

void SoundManager::FadeOut(wn::AudioSource* source, float step) {
    if (!source) return;
    auto ref = source->refAs<wn::AudioSource>();
    // The lambda captures nothing and takes its values as parameters, which the coroutine keeps
    // for itself; captures would be gone with the temporary lambda after this statement.
    startRoutine([](wn::Ref<wn::AudioSource> src, float step) -> wn::Routine {
        if (!src) co_return;
        const float remembered = src->volume();
        while (src && src->volume() > 0) {
            src->setVolume(std::max(0.0f, src->volume() - step));
            co_await wn::nextFrame();
        }
        // The source may have been destroyed during a wait, which also ends the loop, so it is
        // tested again before use.
        if (!src) co_return;
        src->stop();
        src->setVolume(remembered);
    }(ref, step));
}

void SoundManager::followSwitches() {
    const bool sound = switchOn(false), music = switchOn(true);
    // Every audio source on the manager's child objects (and theirs).
    for (auto& child : object().children()) {
        // The skip covers the child's whole subtree, not just the controller's own object.
        if (child->getComponent<AudioController>()) continue;
        for (wn::AudioSource* s : child->getComponentsInChildren<wn::AudioSource>(true))
            s->setMute(s == menuMusic || s == gameplayMusic ? !music : !sound);
    }
}

void SoundManager::ShowMarkerState(wn::SceneObject* marker) {
    if (marker) marker->setActive(!SoundSwitches(*marker->context().prefs).musicOn());
}

void SoundManager::ToggleSoundAndMusic(wn::EngineContext& ctx, wn::SceneObject* marker) {
    // Whoever plays sound hears of the change from the store and mutes or unmutes itself.
    SoundSwitches switches(*ctx.prefs);
    // The music switch alone decides: with music off and sound on, both end up on.
    const bool turnOn = !switches.musicOn();
    switches.setBoth(turnOn);
    if (marker) marker->setActive(!turnOn);
}
