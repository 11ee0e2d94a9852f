// The WAV and Ogg Vorbis decoder path: any bytes must decode or be refused
// with a reason, and a decoded clip must be whole frames of a sane format.
#include "engine/audio/AudioDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wn::DecodedAudio out;
    std::string error;
    bool ok = wn::AudioDecoder::decode(data, size, out, error);
    if (!ok && error.empty()) __builtin_trap();
    if (ok) {
        if (out.channels <= 0 || out.sampleRate <= 0) __builtin_trap();
        if (out.samples.size() % std::size_t(out.channels) != 0) __builtin_trap();
    }
    return 0;
}
