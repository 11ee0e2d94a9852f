#include "engine/audio/MixerDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace wn {

MixerDevice::~MixerDevice() {
    close();
}

bool MixerDevice::open(int channels, std::string& error) {
    close();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        ownsSubsystem_ = true;
    }
    // SDL_mixer keeps the id of the SDL device it opens to itself; it is the
    // one id that was stopped before and plays right after (ids are small).
    constexpr SDL_AudioDeviceID kIdsToLook = 16;
    std::array<SDL_AudioStatus, kIdsToLook + 1> before{};
    for (SDL_AudioDeviceID id = 1; id <= kIdsToLook; ++id)
        before[id] = SDL_GetAudioDeviceStatus(id);
    // 1024 frames (about 23 ms) keeps taps responsive without starving slow devices.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    // Music is streamed from Ogg files by SDL_mixer's own decoder.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log::warning(std::string("Audio: no Ogg support in SDL_mixer; music stays silent: ") +
                     Mix_GetError());
    Mix_QuerySpec(&frequency_, &format_, &deviceChannels_);
    Mix_AllocateChannels(channels);
    outputDevice_ = 0;
    for (SDL_AudioDeviceID id = 1; id <= kIdsToLook && !outputDevice_; ++id)
        if (before[id] == SDL_AUDIO_STOPPED && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            outputDevice_ = id;
    if (!outputDevice_)
        log::warning("Audio: the mixer's output device was not found; it keeps running in silence");
    outputPaused_ = false;
    mixed_ = 0;
    Mix_SetPostMix([](void* counter, Uint8*, int) { ++*static_cast<std::atomic<uint64_t>*>(counter); },
                   &mixed_);
    open_ = true;
    return true;
}

void MixerDevice::close() {
    if (!open_) return;
    outputDevice_ = 0;
    outputPaused_ = false;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    freeMusic();
    freeChunks();
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    open_ = false;
}

std::string MixerDevice::describe() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string(driver ? driver : "?") + ", " + std::to_string(frequency_) + " Hz, " +
           std::to_string(deviceChannels_) + " channels";
}

void MixerDevice::freeChunks() {
    for (auto& [key, c] : converted_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    converted_.clear();
}

void MixerDevice::dropUnusedChunks() {
    for (auto it = converted_.begin(); it != converted_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = converted_.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* MixerDevice::chunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = converted_.find(clip.get());
    if (it != converted_.end() && it->second.clip.lock() == clip) return it->second.chunk;
    if (it != converted_.end()) { // an old clip that lived at the same address
        Mix_FreeChunk(it->second.chunk);
        converted_.erase(it);
    }
    SDL_AudioCVT cvt;
    const int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels()), clip->sampleRate(),
                                       format_, Uint8(deviceChannels_), frequency_);
    if (need < 0) {
        log::error("Audio: clip '" + clip->name() +
                   "' cannot be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    Converted c;
    c.clip = clip;
    const size_t srcBytes = clip->samples().size() * 2;
    c.bytes.resize(srcBytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(c.bytes.data(), clip->samples().data(), srcBytes);
    size_t bytes = srcBytes;
    if (need > 0) {
        cvt.buf = c.bytes.data();
        cvt.len = int(srcBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log::error("Audio: clip '" + clip->name() + "' could not be converted: " + SDL_GetError());
            return nullptr;
        }
        bytes = size_t(cvt.len_cvt);
    }
    c.bytes.resize(bytes);
    // The chunk points into our buffer; SDL_mixer does not own or copy it.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
    if (!c.chunk) {
        log::error("Audio: clip '" + clip->name() + "' was refused by the mixer: " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    converted_.emplace(clip.get(), std::move(c));
    return chunk;
}

void MixerDevice::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
    musicPath_.clear();
    musicChannel_ = -1;
}

bool MixerDevice::playStreamed(int channel, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    // One stream at a time: a new music replaces the one playing.
    if (!music_ || musicPath_ != clip->path()) {
        freeMusic();
        music_ = Mix_LoadMUS(clip->path().c_str());
        if (!music_) {
            log::warning("Audio: music '" + clip->name() + "' could not be opened: " + Mix_GetError());
            return false;
        }
        musicPath_ = clip->path();
    }
    musicChannel_ = channel;
    setVolume(channel, volume);
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log::warning("Audio: music '" + clip->name() + "' could not start: " + Mix_GetError());
        musicChannel_ = -1;
        return false;
    }
    return true;
}

bool MixerDevice::play(int channel, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!open_ || !clip || clip->frames() == 0) return false;
    if (clip->streamed() && !clip->path().empty()) return playStreamed(channel, clip, loop, volume);
    if (isMusic(channel)) freeMusic(); // the channel is being reused for an effect
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return false;
    // Volume first, so the first buffer already plays at the right level.
    setVolume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::warning("Audio: clip '" + clip->name() + "' could not start: " + Mix_GetError());
        return false;
    }
    return true;
}

void MixerDevice::halt(int channel) {
    if (!open_) return;
    if (isMusic(channel)) {
        Mix_HaltMusic();
        musicChannel_ = -1;
        return;
    }
    Mix_HaltChannel(channel);
}

void MixerDevice::pause(int channel) {
    if (!open_) return;
    if (isMusic(channel))
        Mix_PauseMusic();
    else
        Mix_Pause(channel);
}

void MixerDevice::resume(int channel) {
    if (!open_) return;
    if (isMusic(channel))
        Mix_ResumeMusic();
    else
        Mix_Resume(channel);
}

void MixerDevice::pauseOutput(bool paused) {
    if (!open_ || !outputDevice_ || paused == outputPaused_) return;
    SDL_PauseAudioDevice(outputDevice_, paused ? 1 : 0);
    outputPaused_ = paused;
}

void MixerDevice::setVolume(int channel, float volume) {
    if (!open_) return;
    int v = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (isMusic(channel))
        Mix_VolumeMusic(v);
    else
        Mix_Volume(channel, v);
}

bool MixerDevice::playing(int channel) const {
    if (!open_) return false;
    if (isMusic(channel)) return Mix_PlayingMusic() != 0;
    return Mix_Playing(channel) != 0;
}

} // namespace wn
