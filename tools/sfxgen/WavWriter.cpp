/*
 * Builds a whole WAV image in memory, a 44-byte header followed by the samples, then writes it
 * under a temporary name and renames it.
 */
#include "tools/sfxgen/WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace sfx {

namespace {
// Low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}
} // namespace

bool WavWriter::write(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                      std::string& error) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The size of all that follows this field: the 44 header bytes less the first 8, plus the
    // data.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, uint16_t(channels));
    put32(bytes, uint32_t(rate));
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100.
    put32(bytes, uint32_t(rate * channels * 2));
    put16(bytes, uint16_t(channels * 2));
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (int16_t s : samples)
        put16(bytes, uint16_t(s));

    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace sfx
