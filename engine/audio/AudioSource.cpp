/*
 * Plays, pauses and stops one clip through a voice handle that an AudioSystem hands out. play()
 * takes the system from the scene's context and stores it with its alive token. Later voice calls
 * go through liveSystem(), which yields null once the handle is empty or the token has expired, so
 * they then do nothing. Disabling, destroying or destructing the component ends the sound.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wn {

AudioSource::~AudioSource() {
    // Objects torn down without their lifecycle (a scene dropped whole) still fall silent.
    if (AudioSystem* s = liveSystem()) s->stop(voice_);
}

AudioSystem* AudioSource::liveSystem() const {
    // The token is checked before system_ is handed out, because that raw pointer does not keep
    // the system alive.
    return voice_.valid() && !systemAlive_.expired() ? system_ : nullptr;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // A NaN or infinite volume keeps the previous setting; 1.7 becomes 1.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
    if (AudioSystem* s = liveSystem()) s->setVolume(voice_, ownVolume());
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (AudioSystem* s = liveSystem()) s->setVolume(voice_, ownVolume());
}

float AudioSource::effectiveVolume() const {
    const AudioSystem* s = object().scene() ? context().audio : nullptr;
    return ownVolume() * (s ? s->masterVolume() : 1.0f);
}

void AudioSource::play() {
    stop();
    // Without a clip the call still ends the previous sound, as stop() has already run.
    if (!clip_) return;
    AudioSystem* s = object().scene() ? context().audio : nullptr;
    if (!s) {
        if (!warnedNoSystem_) log::warning("Audio: '" + object().path() + "' has no audio system to play on");
        warnedNoSystem_ = true;
        return;
    }
    system_ = s;
    systemAlive_ = s->aliveToken();
    voice_ = s->play(clip_, loop_, ownVolume());
}

void AudioSource::stop() {
    if (AudioSystem* s = liveSystem()) s->stop(voice_);
    voice_ = {};
}

void AudioSource::pause() {
    if (AudioSystem* s = liveSystem()) s->pause(voice_);
}

void AudioSource::unPause() {
    if (AudioSystem* s = liveSystem()) s->resume(voice_);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* s = liveSystem();
    return s && s->isPlaying(voice_);
}

double AudioSource::time() const {
    const AudioSystem* s = liveSystem();
    return s ? s->time(voice_) : 0.0;
}

void AudioSource::onEnable() {
    const bool first = !enabledBefore_;
    // The first enable is used up even when nothing plays, so a clip set later does not start on
    // re-enabling.
    enabledBefore_ = true;
    if (first && playOnAwake && clip_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace wn
