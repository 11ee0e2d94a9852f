/*
 * Builds whole sound files as byte vectors, so the tests need nothing on disk. The WAV header is
 * written field by field through put16 and put32, which fix the little-endian order whatever the
 * host. The Ogg path runs the real libvorbis encoder: samples become blocks, blocks become
 * packets, and libogg gathers packets into pages that are appended to the result.
 */
#pragma once
// Tiny sound files made in memory for the audio tests.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v & 0xff));
    b.push_back(uint8_t((v >> 8) & 0xff));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// A PCM WAV file; `samples` interleaved, written as 8-bit (unsigned) or 16-bit.
inline std::vector<uint8_t> makeWav(int rate, int channels, int bits, const std::vector<int>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size() * size_t(bits / 8));
    std::vector<uint8_t> b;
    for (char c : std::string("RIFF"))
        b.push_back(uint8_t(c));
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make the 36.
    put32(b, 36 + dataBytes);
    for (char c : std::string("WAVEfmt "))
        b.push_back(uint8_t(c));
    put32(b, 16);
    put16(b, 1);
    put16(b, uint32_t(channels));
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate * channels * bits / 8));
    put16(b, uint32_t(channels * bits / 8));
    put16(b, uint32_t(bits));
    for (char c : std::string("data"))
        b.push_back(uint8_t(c));
    put32(b, dataBytes);
    for (int s : samples) {
        // 8-bit WAV samples are unsigned with silence at 128, so callers pass 0 to 255. In 16-bit,
        // -1 is written as FF FF.
        if (bits == 8)
            b.push_back(uint8_t(s));
        else
            put16(b, uint32_t(uint16_t(int16_t(s))));
    }
    return b;
}

// A 16-bit mono WAV of silence lasting `seconds`.
inline std::vector<uint8_t> silentWav(double seconds, int rate = 8000) {
    return makeWav(rate, 1, 16, std::vector<int>(size_t(seconds * rate), 0));
}

// An Ogg Vorbis file holding a sine tone.
inline std::vector<uint8_t> makeOgg(int rate, int channels, long frames, double freq) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;
    ogg_page og;
    ogg_packet op, h1, h2, h3;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) return out;
    vorbis_comment_init(&vc);
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_init(&os, 1234);
    auto emit = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    // Flush, not pageout: the Vorbis headers must end their page so that audio starts on a fresh
    // one.
    while (ogg_stream_flush(&os, &og))
        emit(og);
    float** buf = vorbis_analysis_buffer(&vd, int(frames));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buf[c][i] = float(0.5 * std::sin(2 * M_PI * freq * double(i) / rate));
    vorbis_analysis_wrote(&vd, int(frames));
    // Writing zero frames marks the end of the input. Without it the last block would carry no
    // end-of-stream flag and eos would stay false.
    vorbis_analysis_wrote(&vd, 0);
    bool eos = false;
    while (!eos && vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            while (ogg_stream_pageout(&os, &og)) {
                emit(og);
                if (ogg_page_eos(&og)) eos = true;
            }
        }
    }
    while (ogg_stream_flush(&os, &og))
        emit(og);
    // Torn down in reverse order of setup; vi goes last because vd was built on it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace audiotest
