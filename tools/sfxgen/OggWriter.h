#pragma once
// Encodes a buffer as an Ogg Vorbis file (the music loops).
#include <cstdint>
#include <string>

namespace sfx {

class StereoBuffer;

class OggWriter {
  public:
    // quality in -0.1..1 (libvorbis VBR scale); `serial` names the stream and
    // keeps the output byte-identical between runs. Written to a temporary name
    // and renamed into place.
    static bool write(const std::string& path, const StereoBuffer& buffer, float quality, uint32_t serial,
                      const std::string& title, std::string& error);
};

} // namespace sfx
