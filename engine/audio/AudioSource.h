#pragma once
// A component that plays one clip at a time through the engine's audio
// system: music on a background object, an effect on a button. Its sound
// stops when the component is disabled or destroyed.
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

#include <memory>

namespace wn {

class AudioClip;

class AudioSource : public Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    // Plays the clip when the component is enabled for the first time. Off by
    // default: a scene opts in, so building a screen never bursts into sound.
    bool playOnAwake = false;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what is playing (the next play() starts the new one).
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    // Read when play() starts the clip.
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    // 0..1; takes effect at once on a playing sound.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    // volume x master volume, 0 when muted: what the listener hears.
    float effectiveVolume() const;

    // From the start, cutting the source's previous sound.
    void play();
    void stop();
    void pause();
    void unPause();
    // Playing and not paused.
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    float ownVolume() const { return mute_ ? 0.0f : volume_; }
    AudioSystem* liveSystem() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool enabledBefore_ = false;
    bool warnedNoSystem_ = false;
    // The system the current sound plays on (the context's, remembered so a
    // destructor can still stop it).
    AudioSystem* system_ = nullptr;
    std::weak_ptr<void> systemAlive_;
    AudioSystem::Voice voice_;
};

} // namespace wn
