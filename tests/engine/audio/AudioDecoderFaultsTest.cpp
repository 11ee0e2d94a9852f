// WAV headers that claim more than the file holds are refused before any
// memory is set aside for them; a sound file cut short must not cost
// gigabytes (found by the decoder's fuzz target).
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void tag(std::vector<uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// A mono 16-bit WAV whose data chunk says `dataLength` and holds `real` bytes.
std::vector<uint8_t> wav(uint32_t dataLength, size_t real, const char* extraChunk = nullptr,
                         uint32_t extraLength = 0) {
    std::vector<uint8_t> b;
    tag(b, "RIFF");
    put32(b, 0); // patched below
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);     // PCM
    put16(b, 1);     // mono
    put32(b, 22050); // rate
    put32(b, 44100); // bytes per second
    put16(b, 2);     // block align
    put16(b, 16);    // bits
    if (extraChunk) {
        tag(b, extraChunk);
        put32(b, extraLength);
    }
    tag(b, "data");
    put32(b, dataLength);
    for (size_t i = 0; i < real; ++i)
        b.push_back(uint8_t(i * 7));
    uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

TEST(AudioDecoderFaults, HeadersThatClaimMoreThanTheFileAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
        const char* error;
    };
    const Case cases[] = {
        {"whole", wav(200, 200), true, ""},
        {"empty data chunk", wav(0, 0), false, "holds no sound"},
        {"less than one sample frame", wav(1, 1), false, "holds no sound"},
        {"data chunk claims 4 GB", wav(0xFFFFFFF0u, 100), false, "\"data\" runs past the end"},
        {"data chunk cut short", wav(400, 200), false, "\"data\" runs past the end"},
        {"another chunk claims 4 GB", wav(200, 200, "LIST", 0xFFFFFF00u), false,
         "\"LIST\" runs past the end"},
        {"only the RIFF header", std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wn::DecodedAudio out;
        std::string error;
        EXPECT_EQ(wn::AudioDecoder::decode(c.bytes.data(), c.bytes.size(), out, error), c.decodes) << error;
        if (c.decodes) {
            EXPECT_EQ(out.channels, 1);
            EXPECT_EQ(out.samples.size(), 100u);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

} // namespace
