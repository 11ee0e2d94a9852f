/*
 * Tracks playing sounds in a fixed array of slots and, when a device is open, drives one mixer
 * channel per slot with the same index. Callers hold a Voice, which slot() turns back into a Slot,
 * or into null once it is stale. step() advances the play clocks and frees ended voices; without a
 * device the clock alone decides when a one-shot ends. Operations that change what is heard finish
 * with updateOutput(), which pauses the device while nothing is audible.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerDevice.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace wn {

AudioSystem::AudioSystem() : slots_(kVoiceCount) {}

AudioSystem::~AudioSystem() {
    close();
}

bool AudioSystem::open(bool wantDevice) {
    close();
    if (!wantDevice) {
        log::info("Audio: silent back-end (no device wanted)");
        return false;
    }
    auto device = std::make_unique<MixerDevice>();
    std::string error;
    if (!device->open(kVoiceCount, error)) {
        log::warning("Audio: no sound device could be opened (" + error + "); playing silently");
        return false;
    }
    log::info("Audio: device open (" + device->describe() + ")");
    device_ = std::move(device);
    // The new device starts out running. Clearing the flag makes updateOutput() see a change and
    // really pause it.
    outputPaused_ = false;
    updateOutput(); // nothing plays yet
    return true;
}

void AudioSystem::close() {
    // Voices are released while the device still exists, so that release() can halt their
    // channels.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active) release(slots_[i], int(i));
    if (device_) device_->close();
    device_.reset();
    updateOutput();
}

bool AudioSystem::hasDevice() const {
    return device_ && device_->isOpen();
}

std::shared_ptr<AudioClip> AudioSystem::loadClip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto clip = AudioClip::loadFile(path);
    // Failures are not cached: a file put in place later is picked up.
    if (clip) clips_.emplace(path, clip);
    return clip;
}

void AudioSystem::setMasterVolume(float volume) {
    // A NaN or infinite value leaves the master volume as it was, whereas play() and setVolume()
    // turn one into 0.
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : master_;
    if (device_)
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].active) device_->setVolume(int(i), slots_[i].volume * master_);
    updateOutput();
}

uint64_t AudioSystem::mixedBuffers() const {
    return device_ ? device_->mixedBuffers() : 0;
}

void AudioSystem::updateOutput() {
    const bool silent = audibleCount() == 0;
    // Acts on changes only, so pausedFor_ restarts with each new pause and not on each call.
    if (silent == outputPaused_) return;
    outputPaused_ = silent;
    pausedFor_ = 0;
    if (device_) device_->pauseOutput(silent);
}

bool AudioSystem::outputAsleep() const {
    return device_ && device_->asleep();
}

AudioSystem::Slot* AudioSystem::slot(Voice v) {
    if (v.index < 0 || v.index >= int(slots_.size())) return nullptr;
    Slot& s = slots_[size_t(v.index)];
    // The generation guards against reuse: a voice {3, 7} no longer matches once slot 3 plays a
    // newer sound as generation 8.
    return s.active && s.generation == v.generation ? &s : nullptr;
}

const AudioSystem::Slot* AudioSystem::slot(Voice v) const {
    return const_cast<AudioSystem*>(this)->slot(v);
}

bool AudioSystem::stillSounding(const Slot& s, int index) const {
    return s.active && (!device_ || device_->playing(index));
}

// The generation stays as it is; the cleared active flag already makes old voices stale, and
// play() raises the number on reuse.
void AudioSystem::release(Slot& s, int index) {
    if (device_) device_->halt(index);
    s.active = false;
    s.paused = false;
    s.clip.reset();
    s.position = 0;
}

void AudioSystem::step(double realDt) {
    // Negative, NaN or infinite time counts as 0, so a clock cannot run backwards or become NaN.
    const double dt = std::isfinite(realDt) && realDt > 0 ? realDt : 0.0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.active) continue;
        if (!stillSounding(s, int(i))) {
            release(s, int(i));
            continue;
        }
        if (s.paused) continue;
        s.position += dt;
        const double length = s.clip->duration();
        if (s.loop) {
            // The overshoot carries over: a 4 s loop at 3.9 s stepped by 0.3 s lands at 0.2 s.
            if (length > 0) s.position = std::fmod(s.position, length);
        } else if (s.position >= length) {
            // A paused output plays nothing to its end; the clock says it is over.
            if (device_ && !outputPaused_) {
                // The device decides when the sound has really ended; keep the clock at the end meanwhile.
                s.position = length;
            } else {
                release(s, int(i));
            }
        }
    }
    // Comes after the releases above, so a clip whose last owner was a slot is already gone and
    // its converted chunk can go too.
    if (device_) device_->dropUnusedChunks();
    updateOutput();
    if (outputPaused_ && device_ && !device_->asleep()) {
        // updateOutput() zeroes this count when the output pauses, so with steps of 0.25 s the
        // fourth one reaches kSleepAfter and closes the output.
        pausedFor_ += dt;
        if (pausedFor_ >= kSleepAfter) device_->sleep();
    }
}

double AudioSystem::secondsUntilChange() const {
    // A sound at its end by the clock may still be in the device's last buffers.
    constexpr double kTailCheck = 0.05;
    double soonest = kNoChange;
    // A paused output is closed after a while: a step is due then.
    if (outputPaused_ && device_ && !device_->asleep()) soonest = std::max(0.0, kSleepAfter - pausedFor_);
    for (const Slot& s : slots_) {
        if (!s.active || s.paused || s.loop) continue;
        const double left = s.clip->duration() - s.position;
        // The nearest event wins: a muted one-shot with 0.3 s left and an output due to sleep in
        // 0.6 s give 0.3.
        soonest = std::min(soonest, left > 0 ? left : kTailCheck);
    }
    return soonest;
}

int AudioSystem::audibleCount() const {
    int n = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (stillSounding(s, int(i)) && !s.paused && s.volume * master_ > 0) ++n;
    }
    return n;
}

int AudioSystem::activeCount() const {
    int n = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (stillSounding(slots_[i], int(i))) ++n;
    return n;
}

AudioSystem::Voice AudioSystem::play(std::shared_ptr<AudioClip> clip, bool loop, float volume) {
    if (!clip || clip->frames() == 0) return {};
    // Free voices first; a voice whose sound the mixer has finished is free too.
    int index = -1;
    // Takes the lowest free slot, releasing finished sounds on the way so that they need not wait
    // for the next step().
    for (size_t i = 0; i < slots_.size() && index < 0; ++i) {
        Slot& s = slots_[i];
        if (s.active && !stillSounding(s, int(i))) release(s, int(i));
        if (!s.active) index = int(i);
    }
    if (index < 0) {
        if (!warnedFull_)
            log::warning("Audio: all " + std::to_string(kVoiceCount) + " voices busy; '" + clip->name() +
                         "' not played");
        warnedFull_ = true;
        return {};
    }
    Slot& s = slots_[size_t(index)];
    s.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // The device is asked before the slot is marked active, so a refusal leaves the slot free.
    if (device_ && !device_->play(index, clip, loop, s.volume * master_)) return {};
    s.clip = std::move(clip);
    s.loop = loop;
    s.active = true;
    s.paused = false;
    s.position = 0;
    ++s.generation;
    // Rearms the warning, so a run of refused sounds logs once until a play succeeds again.
    warnedFull_ = false;
    // Runs after the device has the sound, so a paused output restarts with it already in place.
    updateOutput();
    return {index, s.generation};
}

void AudioSystem::stop(Voice v) {
    if (Slot* s = slot(v)) release(*s, v.index);
    updateOutput();
}

void AudioSystem::pause(Voice v) {
    Slot* s = slot(v);
    if (!s || s->paused) return;
    s->paused = true;
    if (device_) device_->pause(v.index);
    updateOutput();
}

void AudioSystem::resume(Voice v) {
    Slot* s = slot(v);
    if (!s || !s->paused) return;
    s->paused = false;
    if (device_) device_->resume(v.index);
    updateOutput();
}

void AudioSystem::setVolume(Voice v, float volume) {
    Slot* s = slot(v);
    if (!s) return;
    s->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (device_) device_->setVolume(v.index, s->volume * master_);
    updateOutput();
}

bool AudioSystem::isPlaying(Voice v) const {
    const Slot* s = slot(v);
    return s && !s->paused && stillSounding(*s, v.index);
}

bool AudioSystem::isPaused(Voice v) const {
    const Slot* s = slot(v);
    return s && s->paused && stillSounding(*s, v.index);
}

double AudioSystem::time(Voice v) const {
    const Slot* s = slot(v);
    return s && stillSounding(*s, v.index) ? s->position : 0.0;
}

} // namespace wn
