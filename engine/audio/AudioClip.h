#pragma once
// A decoded sound: a WAV effect or an Ogg Vorbis music loop, held as
// interleaved 16-bit samples at the file's own rate. Shared by every source
// that plays it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wn {

class AudioClip {
  public:
    // Decodes a WAV or Ogg Vorbis file; null, with a log line naming the file,
    // when it is missing or not a sound we can read.
    static std::shared_ptr<AudioClip> loadFile(const std::string& path);
    // The same from bytes in memory; `name` names the clip (and the messages).
    static std::shared_ptr<AudioClip> loadMemory(std::string name, const void* data, size_t size);
    // A clip of samples made in code; null when the layout is impossible.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    long frames() const { return long(samples_.size()) / channels_; }
    double duration() const { return double(frames()) / sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }

    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
};

} // namespace wn
