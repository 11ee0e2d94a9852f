/*
 * Plays clips through SDL_mixer: effects are converted to the output's format and run on mixer
 * channels, while one streamed music at a time uses the library's music player under a channel
 * number of its own, so callers address both alike. open() has to succeed before the playback
 * calls do anything. channels_ records what each channel was asked to do, because sleep() closes
 * the output completely and wake() must rebuild loops, music, volumes and pauses from those
 * records.
 */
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
    // The audio subsystem may already be running for someone else; ownsSubsystem_ makes close()
    // quit it only if it was started here.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        ownsSubsystem_ = true;
    }
    // Sized before openOutput(), which allocates as many mixer channels as there are entries.
    channels_.assign(size_t(std::max(0, channels)), ChannelState{});
    if (!openOutput(error)) {
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    // Music is streamed from Ogg files by SDL_mixer's own decoder.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log::warning(std::string("Audio: no Ogg support in SDL_mixer; music stays silent: ") +
                     Mix_GetError());
    if (!outputDevice_)
        log::warning("Audio: the mixer's output device was not found; it keeps running in silence");
    outputPaused_ = false;
    asleep_ = false;
    mixed_ = 0;
    open_ = true;
    return true;
}

bool MixerDevice::openOutput(std::string& error) {
    // SDL_mixer keeps the id of the SDL device it opens to itself; it is the
    // one id that was stopped before and plays right after (ids are small).
    constexpr SDL_AudioDeviceID kIdsToLook = 16;
    // One extra entry lets device ids, which start at 1, index the array directly. The snapshot
    // must be taken before the mixer opens its device.
    std::array<SDL_AudioStatus, kIdsToLook + 1> before{};
    for (SDL_AudioDeviceID id = 1; id <= kIdsToLook; ++id)
        before[id] = SDL_GetAudioDeviceStatus(id);
    // 1024 frames (about 23 ms) keeps taps responsive without starving slow devices.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        return false;
    }
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Converted clips fit one format; a device that came back with another gets new ones.
    if (frequency != frequency_ || format != format_ || channels != deviceChannels_) freeChunks();
    frequency_ = frequency;
    format_ = format;
    deviceChannels_ = channels;
    Mix_AllocateChannels(int(channels_.size()));
    outputDevice_ = 0;
    // If id 1 was already playing and id 2 went from stopped to playing, id 2 is taken. With no
    // match outputDevice_ stays 0, and pauseOutput() then leaves the device alone.
    for (SDL_AudioDeviceID id = 1; id <= kIdsToLook && !outputDevice_; ++id)
        if (before[id] == SDL_AUDIO_STOPPED && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            outputDevice_ = id;
    // The callback runs on the audio thread, hence the atomic counter. It holds a raw pointer to
    // mixed_, so sleep() and close() detach it before closing the output. Only open() zeroes the
    // count, so it carries on across a sleep.
    Mix_SetPostMix([](void* counter, Uint8*, int) { ++*static_cast<std::atomic<uint64_t>*>(counter); },
                   &mixed_);
    return true;
}

void MixerDevice::sleep() {
    if (!open_ || asleep_) return;
    // Asked while the mixer is still open: once asleep, playing() answers from these flags, and
    // wake() would restart a loop still marked active.
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!playing(int(i))) channels_[i].active = false;
    if (musicChannel_ >= 0 && !channels_[size_t(musicChannel_)].active) {
        freeMusic(); // it has ended
    } else if (music_) {
        // Mix_GetMusicPosition returns a negative value when the position is unknown; such a music
        // starts from the beginning on waking.
        musicPosition_ = std::max(0.0, Mix_GetMusicPosition(music_));
        // The music is opened again on waking: SDL_mixer's decoders belong to an open output.
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        // Music that halt() stopped is still loaded but has no channel, so its path is not kept.
        if (musicChannel_ < 0) musicPath_.clear();
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    outputDevice_ = 0;
    asleep_ = true;
}

// Reopens the output and restarts what the records say should be playing. Returns true as well
// when the device is open and was not asleep. Effect loops begin again from their first sample,
// while music goes back to its saved position.
bool MixerDevice::wake() {
    if (!open_ || !asleep_) return open_;
    asleep_ = false;
    std::string error;
    if (!openOutput(error)) {
        // Nothing is left to play on; the state stays so a later wake may try again.
        log::warning("Audio: the sound device could not be opened again (" + error + ")");
        asleep_ = true;
        return false;
    }
    // A reopened device runs at once. Pausing it first lets the sounds below be set up before it
    // plays on; pauseOutput() restarts it afterwards.
    if (outputPaused_ && outputDevice_) SDL_PauseAudioDevice(outputDevice_, 1);
    for (size_t i = 0; i < channels_.size(); ++i) {
        ChannelState& c = channels_[i];
        if (!c.active || isMusic(int(i))) continue;
        auto clip = c.clip.lock();
        // The record holds the clip weakly, so a loop whose clip is gone is dropped. chunkFor()
        // converts again if openOutput() found a different format and freed the old chunks.
        Mix_Chunk* chunk = c.loop && clip ? chunkFor(clip) : nullptr;
        if (!chunk) {
            c.active = false; // a one-shot nobody could hear has had its turn
            continue;
        }
        // Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64.
        Mix_Volume(int(i), int(std::lround(std::clamp(c.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        if (Mix_PlayChannel(int(i), chunk, -1) < 0) {
            c.active = false;
            continue;
        }
        if (c.paused) Mix_Pause(int(i));
    }
    if (musicChannel_ >= 0 && !musicPath_.empty() && channels_[size_t(musicChannel_)].active) {
        const ChannelState& c = channels_[size_t(musicChannel_)];
        music_ = Mix_LoadMUS(musicPath_.c_str());
        if (music_ && Mix_PlayMusic(music_, c.loop ? -1 : 1) == 0) {
            Mix_VolumeMusic(int(std::lround(std::clamp(c.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
            // Seeking acts on the music being played, so it has to follow Mix_PlayMusic.
            if (musicPosition_ > 0) Mix_SetMusicPosition(musicPosition_);
            if (c.paused) Mix_PauseMusic();
        } else {
            log::warning("Audio: the music could not start again: " + std::string(Mix_GetError()));
            freeMusic();
        }
    }
    musicPosition_ = 0;
    return true;
}

// Out-of-range numbers are ignored, which lets freeMusic() pass a musicChannel_ of -1.
void MixerDevice::forgetChannel(int channel) {
    if (channel >= 0 && size_t(channel) < channels_.size()) channels_[size_t(channel)] = ChannelState{};
}

void MixerDevice::close() {
    if (!open_) return;
    outputDevice_ = 0;
    outputPaused_ = false;
    // While asleep the mixer is already closed, so the calls that need an open output are skipped
    // here and below. Channels are halted before their chunks are freed, as they play straight
    // from those buffers.
    if (!asleep_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
    }
    freeMusic();
    freeChunks();
    if (!asleep_) Mix_CloseAudio();
    asleep_ = false;
    channels_.clear();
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

// Frees the conversions of clips that no longer exist. Entries hold their clip weakly, so this
// cache does not keep a clip alive.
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

// Returns the clip in the output's format, converting on first use and reusing the result
// afterwards; null, with a log line, on failure. The map is keyed by address, so the weak pointer
// must confirm that the entry belongs to this very clip.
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
    // samples() is what decodes an Ogg effect that was only probed at load, so its first play
    // bears that cost. Each sample takes 2 bytes.
    const size_t srcBytes = clip->samples().size() * 2;
    // SDL converts in place, so the buffer needs room for the largest intermediate size. Going
    // from mono to stereo at the same rate, 2000 bytes grow to 4000.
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
    // Trimmed to the real length before the chunk takes its pointer, because resizing afterwards
    // could move the buffer.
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
    // Must come before musicChannel_ is reset, as it clears that channel's record. A caller that
    // reuses the channel has to write its record again.
    forgetChannel(musicChannel_);
    musicChannel_ = -1;
}

// Starts a clip from its file as the music. A file that is still loaded, for example after halt(),
// is started over without being opened again.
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
    // Set before setVolume(), so that the level goes to the music and not to an effect channel.
    musicChannel_ = channel;
    setVolume(channel, volume);
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log::warning("Audio: music '" + clip->name() + "' could not start: " + Mix_GetError());
        musicChannel_ = -1;
        return false;
    }
    return true;
}

// Starts a clip on a channel, replacing what was recorded there. Returns false for a closed
// device, an empty clip, a bad channel or a failed start, and AudioSystem then gives out no voice.
bool MixerDevice::play(int channel, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!open_ || !clip || clip->frames() == 0) return false;
    if (channel < 0 || size_t(channel) >= channels_.size()) return false;
    forgetChannel(channel);
    channels_[size_t(channel)] = ChannelState{clip, loop, false, volume, true};
    if (asleep_) {
        // A sound nobody can hear leaves the output asleep: it is only noted,
        // and a loop or the music starts when the output wakes.
        if (volume <= 0) {
            if (clip->streamed() && !clip->path().empty()) {
                // Only one music can be remembered, so the earlier one's channel is cleared and
                // its voice ends at the next step().
                if (musicChannel_ >= 0 && musicChannel_ != channel) forgetChannel(musicChannel_);
                musicPath_ = clip->path();
                musicChannel_ = channel;
                musicPosition_ = 0;
            } else if (isMusic(channel)) {
                freeMusic();
                // Written a second time because freeMusic() has just cleared this channel's
                // record.
                channels_[size_t(channel)] = ChannelState{clip, loop, false, volume, true};
            }
            return true;
        }
        // One that can be heard opens it first (paused still, as it went to
        // sleep), so it plays from its first sample once the output restarts.
        if (!wake()) {
            forgetChannel(channel);
            return false;
        }
    }
    if (clip->streamed() && !clip->path().empty()) {
        if (playStreamed(channel, clip, loop, volume)) return true;
        forgetChannel(channel);
        return false;
    }
    if (isMusic(channel)) freeMusic(); // the channel is being reused for an effect
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) {
        forgetChannel(channel);
        return false;
    }
    // Volume first, so the first buffer already plays at the right level.
    setVolume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::warning("Audio: clip '" + clip->name() + "' could not start: " + Mix_GetError());
        forgetChannel(channel);
        return false;
    }
    return true;
}

// Clears the record first, so that wake() does not bring the sound back.
void MixerDevice::halt(int channel) {
    if (!open_) return;
    forgetChannel(channel);
    if (asleep_) {
        if (isMusic(channel)) freeMusic();
        return;
    }
    // The music is stopped but stays loaded with its path, so playStreamed() can start the same
    // file again quickly.
    if (isMusic(channel)) {
        Mix_HaltMusic();
        musicChannel_ = -1;
        return;
    }
    Mix_HaltChannel(channel);
}

void MixerDevice::pause(int channel) {
    if (!open_) return;
    // Recorded even when awake, because wake() pauses the channel again from this flag.
    if (channel >= 0 && size_t(channel) < channels_.size()) channels_[size_t(channel)].paused = true;
    if (asleep_) return;
    if (isMusic(channel))
        Mix_PauseMusic();
    else
        Mix_Pause(channel);
}

void MixerDevice::resume(int channel) {
    if (!open_) return;
    if (channel >= 0 && size_t(channel) < channels_.size()) channels_[size_t(channel)].paused = false;
    if (asleep_) return;
    if (isMusic(channel))
        Mix_ResumeMusic();
    else
        Mix_Resume(channel);
}

void MixerDevice::pauseOutput(bool paused) {
    if (!open_) return;
    if (asleep_) {
        // A request to pause needs no device and is just noted. For a request to run the flag
        // keeps its value, so wake() prepares the sounds on a paused device and the code below
        // then restarts it.
        outputPaused_ = outputPaused_ || paused;
        if (paused || !wake()) return;
    }
    if (!outputDevice_ || paused == outputPaused_) return;
    SDL_PauseAudioDevice(outputDevice_, paused ? 1 : 0);
    outputPaused_ = paused;
}

void MixerDevice::setVolume(int channel, float volume) {
    if (!open_) return;
    if (channel >= 0 && size_t(channel) < channels_.size()) channels_[size_t(channel)].volume = volume;
    // While asleep the level is only recorded; wake() applies it.
    if (asleep_) return;
    int v = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (isMusic(channel))
        Mix_VolumeMusic(v);
    else
        Mix_Volume(channel, v);
}

// Tells whether a channel still holds a sound. Mix_Playing and Mix_PlayingMusic count paused
// sounds as playing, so AudioSystem checks its own paused flag separately. While asleep the mixer
// cannot be asked, and the records answer instead.
bool MixerDevice::playing(int channel) const {
    if (!open_) return false;
    if (asleep_)
        return channel >= 0 && size_t(channel) < channels_.size() && channels_[size_t(channel)].active;
    if (isMusic(channel)) return Mix_PlayingMusic() != 0;
    return Mix_Playing(channel) != 0;
}

} // namespace wn
