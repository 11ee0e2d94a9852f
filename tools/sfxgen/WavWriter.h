#pragma once
// Writes 16-bit PCM WAV files (the effects).
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

class WavWriter {
  public:
    // `samples` are interleaved. Writes to a temporary name and renames it into
    // place, so a failed run never leaves half a file behind.
    static bool write(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                      std::string& error);
};

} // namespace sfx
