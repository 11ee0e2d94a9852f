/*
 * Encodes a stereo float buffer as Ogg Vorbis and writes it to disk page by page. Samples go in as
 * chunks of up to 4096 frames; libvorbis turns them into blocks, then packets, and the Ogg stream
 * gathers the packets into pages. The data goes to the path plus .tmp, which takes its final name
 * only after every write and the close have succeeded.
 */
#include "tools/sfxgen/OggWriter.h"

#include "tools/sfxgen/StereoBuffer.h"

#include <cstdio>
#include <filesystem>
#include <vorbis/vorbisenc.h>

namespace sfx {

namespace {
// Owns libvorbis's encoder state so every exit path cleans up.
struct Encoder {
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    ogg_stream_state os{};
    // Set once the matching init calls have run, so the destructor clears only what was set up.
    // Refused settings return with both still false.
    bool dsp = false, stream = false;
    Encoder() {
        vorbis_info_init(&vi);
        vorbis_comment_init(&vc);
    }
    ~Encoder() {
        if (stream) ogg_stream_clear(&os);
        // The block goes before the dsp state it was made from, and the info struct that state
        // refers to goes last.
        if (dsp) {
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
        }
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
};

bool writePage(std::FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, size_t(page.header_len), f) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), f) == size_t(page.body_len);
}
} // namespace

bool OggWriter::write(const std::string& path, const StereoBuffer& buffer, float quality, uint32_t serial,
                      const std::string& title, std::string& error) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.vi, 2, kSampleRate, quality) != 0) {
        error = "vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment_add_tag(&e.vc, "TITLE", title.c_str());
    vorbis_analysis_init(&e.vd, &e.vi);
    vorbis_block_init(&e.vd, &e.vb);
    e.dsp = true;
    ogg_stream_init(&e.os, int(serial));
    e.stream = true;

    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + tmp;
        return false;
    }
    bool ok = true;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.vd, &e.vc, &header, &comments, &codebooks);
    // The three header packets must enter the stream in this order, ahead of any audio.
    ogg_stream_packetin(&e.os, &header);
    ogg_stream_packetin(&e.os, &comments);
    ogg_stream_packetin(&e.os, &codebooks);
    ogg_page page;
    // The headers get pages of their own, as decoders expect.
    while (ok && ogg_stream_flush(&e.os, &page) != 0)
        ok = writePage(f, page);

    const long total = buffer.frameCount();
    const long chunk = 4096;
    bool eos = false, ended = false;
    // Runs until the page marked as last is written, a write fails, or nothing more comes after
    // the end was signalled. 5000 frames go in as 4096, then 904, then the zero-length call.
    for (long at = 0; ok && !eos;) {
        const long n = std::min(chunk, total - at);
        if (n > 0) {
            float** in = vorbis_analysis_buffer(&e.vd, int(n));
            for (long i = 0; i < n; ++i) {
                in[0][i] = buffer.left()[size_t(at + i)];
                in[1][i] = buffer.right()[size_t(at + i)];
            }
            vorbis_analysis_wrote(&e.vd, int(n));
            at += n;
        } else if (!ended) {
            vorbis_analysis_wrote(&e.vd, 0); // end of stream
            ended = true;
        } else {
            break;
        }
        while (ok && vorbis_analysis_blockout(&e.vd, &e.vb) == 1) {
            vorbis_analysis(&e.vb, nullptr);
            vorbis_bitrate_addblock(&e.vb);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&e.vd, &packet)) {
                ogg_stream_packetin(&e.os, &packet);
                while (ok && ogg_stream_pageout(&e.os, &page) != 0) {
                    ok = writePage(f, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // The close comes first in the expression so that it runs even after a failed write. Its
    // result counts too, since buffered data may reach the disk only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = "cannot write " + tmp;
        std::filesystem::remove(tmp);
        return false;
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
