#pragma once
// A sound: a WAV effect or an Ogg Vorbis music loop, as interleaved 16-bit
// samples at the file's own rate. Shared by every source that plays it.
//
// Loading an Ogg file only probes its rate and length. A long one (music) is
// streamed from the file by the device while it plays; a short one (an effect)
// is decoded into samples the first time they are needed. The silent back-end
// needs no more than the length, so nothing is decoded at start. A WAV file is
// PCM already and is read as it is.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wn {

class AudioClip {
  public:
    // Reads a WAV or Ogg Vorbis file's layout; null, with a log line naming the
    // file, when it is missing or not a sound we can read.
    static std::shared_ptr<AudioClip> loadFile(const std::string& path);
    // Ogg files up to this length (seconds) are decoded, longer ones streamed.
    static constexpr double kLongestDecoded = 10.0;
    // Decodes bytes in memory at once; `name` names the clip (and the messages).
    static std::shared_ptr<AudioClip> loadMemory(std::string name, const void* data, size_t size);
    // A clip of samples made in code; null when the layout is impossible.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const;
    int channels() const;
    long frames() const;
    double duration() const { return sampleRate() > 0 ? double(frames()) / sampleRate() : 0.0; }
    // Decoded on first call (empty, logged, if the file went bad meanwhile).
    const std::vector<int16_t>& samples() const;
    bool isDecoded() const { return decoded_; }
    // A long Ogg file played by streaming from `path()` rather than from samples.
    bool streamed() const { return streamed_; }
    const std::string& path() const { return path_; }

    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  private:
    AudioClip() = default;
    void decode() const;

    std::string name_;
    std::string path_;
    bool streamed_ = false;
    mutable bool decoded_ = true;
    mutable int sampleRate_ = 0;
    mutable int channels_ = 1;
    mutable long frames_ = 0;
    mutable std::vector<int16_t> samples_;
};

} // namespace wn
