/*
 * Keeps one controller alive across scenes and turns sound names into clips playing on two
 * sources. A name is looked up in its table, the clip, loop flag and scaled volume go to the
 * source, and the mute state is read again before it plays. Music whose clip is missing is
 * remembered in wantedMusic_ and retried from update when new files arrive; effects are not
 * retried.
 */
#include "game/shell/AudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SoundSwitches.h"

#include <algorithm>

AudioController* AudioController::Instance = nullptr;

void AudioController::awake() {
    // The first controller to wake stays; a later one destroys its own object before it loads
    // tables or listens to switches.
    if (Instance && Instance != this) {
        duplicate_ = true;
        object().destroy();
        return;
    }
    Instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
    soundLevel = 100;
    musicLevel = 100;
    // The tables are content; a scene may have filled them already.
    if (sFX.AllSounds.empty() && context().resources)
        sFX = SoundsData::load(*context().resources, context().audio, "sfx");
    if (bG.AllSounds.empty() && context().resources)
        bG = SoundsData::load(*context().resources, context().audio, "music");
    // Noted after the tables are loaded, so update reacts only to files that arrive later.
    if (context().resources) arrivalsSeen_ = context().resources->arrivals();
    if (context().prefs) {
        SoundSwitches switches(*context().prefs);
        soundWatch_ = switches.listen(SoundSwitch::Sound, [this](bool) { followSwitches(); });
        musicWatch_ = switches.listen(SoundSwitch::Music, [this](bool) { followSwitches(); });
    }
    followSwitches();
}

void AudioController::start() {
    if (bgSource) bgSource->playOnAwake = false;
}

void AudioController::update() {
    const wn::Resources* res = context().resources;
    if (!res || res->arrivals() == arrivalsSeen_) return;
    arrivalsSeen_ = res->arrivals();
    sFX.loadArrived(context().audio, res);
    // The name is passed by value, so PlayBgMusic may clear wantedMusic_ while it runs; if the
    // clip is still missing it sets it again.
    if (bG.loadArrived(context().audio, res) && wantedMusic_) PlayBgMusic(*wantedMusic_);
}

void AudioController::onDestroy() {
    // A destroyed duplicate must not clear the pointer to the controller that stays.
    if (Instance == this) Instance = nullptr;
    // The sources go with us; a late change of a switch must not reach them.
    soundWatch_.reset();
    musicWatch_.reset();
}

void AudioController::followSwitches() {
    if (!context().prefs) return;
    SoundSwitches switches(*context().prefs);
    if (bgSource) bgSource->setMute(!switches.musicOn());
    if (sfxSound) sfxSound->setMute(!switches.soundOn());
}

void AudioController::PlayBgMusic(SoundsNames::Sound name) {
    const SoundsInfo* entry = bG.find(name);
    if (!entry || !bgSource) return;
    if (!entry->clip) {
        // Another screen's music does not go on in its place.
        if (currentBgClip != entry) bgSource->stop();
        wantedMusic_ = name;
        return;
    }
    // Forgets any older request, so a file that arrives late cannot replace the music chosen
    // since.
    wantedMusic_.reset();
    // Asking for the music already set leaves the clip alone, and the isPlaying test below keeps
    // it from starting over.
    if (bgSource->clip() != entry->clip) {
        currentBgClip = entry;
        bgSource->setClip(entry->clip);
        bgSource->setLoop(entry->loop);
    }
    SetBgMusicLevel(musicLevel);
    // Sources may have been attached after awake; a sound starts as its switch says.
    followSwitches();
    if (!bgSource->isPlaying()) bgSource->play();
}

void AudioController::SetBgMusicLevel(int level) {
    musicLevel = std::clamp(level, 0, 100);
    // An entry volume of 0.8 at level 50 gives 0.4. With no current music the level is only
    // stored, and PlayBgMusic applies it later.
    if (currentBgClip && bgSource) bgSource->setVolume(currentBgClip->voulme * float(musicLevel) / 100.0f);
}

void AudioController::PlaySfxSound(SoundsNames::Sound name) {
    const SoundsInfo* entry = sFX.find(name);
    if (!entry || !sfxSound || !entry->clip) return;
    if (sfxSound->clip() != entry->clip) {
        sfxSound->setClip(entry->clip);
        sfxSound->setLoop(entry->loop);
    }
    sfxSound->setVolume(entry->voulme * float(soundLevel) / 100.0f);
    followSwitches();
    sfxSound->play();
}

void AudioController::StopPlaySfx(wn::SceneObject* obj) {
    if (!obj) return;
    auto* src = obj->getComponent<wn::AudioSource>();
    if (!src || !src->isPlaying()) return;
    // Clears the source completely. If it is the effects source, PlaySfxSound sets clip, loop and
    // volume again on its next use.
    src->stop();
    src->setClip(nullptr);
    src->setLoop(false);
    src->setVolume(0);
}
