#pragma once
// The real output: SDL_mixer channels fed with clips converted once to the
// device's format. Only AudioSystem talks to it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace wn {

class AudioClip;

class MixerDevice {
  public:
    MixerDevice() = default;
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    // Opens the device with `channels` mixing channels; false with the reason in `error`.
    bool open(int channels, std::string& error);
    void close();
    bool isOpen() const { return open_; }
    std::string describe() const;

    // Starts a clip on a channel from its start; false when the clip cannot be played.
    bool play(int channel, const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
    void halt(int channel);
    void pause(int channel);
    void resume(int channel);
    void setVolume(int channel, float volume);
    // True while the channel still holds its sound (paused counts).
    bool playing(int channel) const;
    // Stops (true) or restarts the whole output: a paused device calls no mixing
    // at all, so nothing is mixed or decoded while nothing can be heard.
    // Restarting an output that sleeps wakes it first.
    void pauseOutput(bool paused);
    bool outputPaused() const { return outputPaused_; }
    // A paused SDL device still wakes its thread every buffer to write silence;
    // an output that stays silent is closed instead (sleep), so no audio thread
    // runs at all. Its looping sounds and the music (with its place) are
    // remembered and start again when it wakes, which happens by itself when
    // something is played or the output restarts; one-shots that could not be
    // heard are not taken up again.
    void sleep();
    bool wake();
    bool asleep() const { return asleep_; }
    // Buffers the mixer has mixed since the device opened (counted on the audio thread).
    uint64_t mixedBuffers() const { return mixed_.load(); }
    // Forgets converted copies of clips nobody holds any more.
    void dropUnusedChunks();

  private:
    struct Converted {
        std::weak_ptr<AudioClip> clip;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip);
    void freeChunks();
    // Streamed clips play on SDL_mixer's one music stream, standing in for a channel.
    bool playStreamed(int channel, const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
    bool isMusic(int channel) const { return channel == musicChannel_ && musicChannel_ >= 0; }
    void freeMusic();
    // Mix_OpenAudio with the game's format, the channels, the mix counter and the SDL device id.
    bool openOutput(std::string& error);
    void forgetChannel(int channel);

    bool open_ = false;
    bool ownsSubsystem_ = false;
    // The SDL device SDL_mixer opened (0: not found; the output then never pauses).
    uint32_t outputDevice_ = 0;
    bool outputPaused_ = false;
    std::atomic<uint64_t> mixed_{0};
    int frequency_ = 0;
    uint16_t format_ = 0;
    int deviceChannels_ = 0;
    std::unordered_map<const AudioClip*, Converted> converted_;
    int musicChannel_ = -1;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    // What each channel was last asked to play, kept for an output that sleeps.
    struct ChannelState {
        std::weak_ptr<AudioClip> clip;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        bool active = false;
    };
    std::vector<ChannelState> channels_;
    bool asleep_ = false;
    double musicPosition_ = 0; // seconds into the music when the output went to sleep
};

} // namespace wn
