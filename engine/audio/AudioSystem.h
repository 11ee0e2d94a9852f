#pragma once
// The game's audio: master volume, a cache of decoded clips and a fixed set of
// voices (one per mixing channel) that audio sources play on. Two back-ends
// keep the very same state: SDL_mixer when a device is open, and a silent one
// (headless runs, tests, machines without sound) that advances play positions
// in stepped time, so a clip that is not looping ends after its duration.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace wn {

class AudioClip;
class MixerDevice;

class AudioSystem {
  public:
    // Enough for every source of a screen at once (music, effects, the manager's set).
    static constexpr int kVoiceCount = 32;

    // Names one playing sound; stale once that sound has ended or another took its voice.
    struct Voice {
        int index = -1;
        uint32_t generation = 0;
        bool valid() const { return index >= 0; }
    };

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens SDL_mixer when `wantDevice` is set; when that fails (or is not
    // wanted) the silent back-end is used. Returns whether a device is open.
    bool open(bool wantDevice);
    // Stops every voice and closes the device; the system stays usable, silently.
    void close();
    bool hasDevice() const;

    // Decodes a sound file once per path; null (logged) when it cannot be read.
    std::shared_ptr<AudioClip> loadClip(const std::string& path);
    size_t cachedClipCount() const { return clips_.size(); }

    float masterVolume() const { return master_; }
    // 0..1; applies at once to everything playing.
    void setMasterVolume(float volume);

    // Once per frame with the frame's real time: advances play positions and
    // notices sounds that have ended.
    void step(double realDt);

    // Real seconds until the sounds change by themselves (the next one-shot
    // ends, so the output may stop): the sleeping main loop wakes for it. Large
    // when only the game can change anything (nothing plays, or only loops).
    double secondsUntilChange() const;
    static constexpr double kNoChange = 1e9;

    // Sounds playing, not paused, and at a volume above zero.
    int audibleCount() const;
    // Sounds holding a voice (paused ones included).
    int activeCount() const;
    // While nothing is audible (every sound muted, paused or at volume 0, or
    // none at all) the output itself is paused: the device mixes and decodes
    // nothing. The silent back-end keeps the same flag.
    bool outputPaused() const { return outputPaused_; }
    // An output paused this long (real seconds) is closed until something is
    // heard again (MixerDevice::sleep): a paused device's thread still wakes
    // every buffer, a closed one not at all.
    static constexpr double kSleepAfter = 1.0;
    bool outputAsleep() const;
    // Buffers the device has mixed so far (0 on the silent back-end).
    uint64_t mixedBuffers() const;

    // The voice operations audio sources use. `volume` is the source's own
    // (already muted to 0 when muted); the master volume is applied here.
    // A clip starts from its beginning; an invalid voice when none is free.
    Voice play(std::shared_ptr<AudioClip> clip, bool loop, float volume);
    void stop(Voice v);
    void pause(Voice v);
    void resume(Voice v);
    void setVolume(Voice v, float volume);
    // Holding its voice and not paused.
    bool isPlaying(Voice v) const;
    bool isPaused(Voice v) const;
    // Seconds into the clip (wrapped for loops); 0 for a stale voice.
    double time(Voice v) const;

    // Expires when the system is destroyed, so sources never call a dead one.
    std::weak_ptr<void> aliveToken() const { return alive_; }

  private:
    struct Slot {
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        bool active = false;
        bool paused = false;
        float volume = 1;
        double position = 0;
        uint32_t generation = 0;
    };
    Slot* slot(Voice v);
    const Slot* slot(Voice v) const;
    // The mixer may have finished a sound between two frames.
    bool stillSounding(const Slot& s, int index) const;
    void release(Slot& s, int index);
    // Pauses the output when nothing is audible, and restarts it at once when something is.
    void updateOutput();

    std::unique_ptr<MixerDevice> device_;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    float master_ = 1;
    bool warnedFull_ = false;
    bool outputPaused_ = true; // nothing plays yet
    double pausedFor_ = 0;     // real seconds the output has been paused
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

} // namespace wn
