#pragma once
// Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples. Needs no audio
// device, so clips (and their durations) are known in headless runs too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wn {

struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples; // interleaved, host byte order
};

class AudioDecoder {
  public:
    enum class Format { Unknown, Wav, OggVorbis };

    // Recognises the container by its first bytes.
    static Format sniff(const void* data, size_t size);
    // Decodes either format; false with a short reason in `error`.
    static bool decode(const void* data, size_t size, DecodedAudio& out, std::string& error);
    static bool decodeWav(const void* data, size_t size, DecodedAudio& out, std::string& error);
    static bool decodeOgg(const void* data, size_t size, DecodedAudio& out, std::string& error);
    // Reads an Ogg Vorbis stream's rate, channels and length without decoding it
    // (out.samples stays empty); `frames` gets the length in sample frames.
    static bool probeOgg(const void* data, size_t size, DecodedAudio& out, long& frames, std::string& error);
};

} // namespace wn
