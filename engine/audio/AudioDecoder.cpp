/*
 * Recognises WAV and Ogg Vorbis data by its leading bytes and turns it into interleaved 16-bit
 * samples at the source rate and channel count. SDL parses and converts WAV after a check of the
 * chunk sizes, while vorbisfile reads Ogg through callbacks over the caller's memory block.
 * Probing takes only the Ogg layout and length; decoding pulls the whole stream. Failures return
 * false with a message in `error`, and `out` may then be partly written, so use it only on
 * success.
 */
#include "engine/audio/AudioDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace wn {

namespace {

// Vorbisfile reads through these from a block of memory.
struct MemoryReader {
    // Borrowed from the caller; the bytes must outlive the OggVorbis_File that reads them.
    const unsigned char* data;
    size_t size;
    // Never exceeds size, which keeps the subtraction in memRead from wrapping.
    size_t pos = 0;
};

// Follows fread: copies whole items and returns their number. With 10 bytes left, size 4 and count
// 5, it copies 8 bytes and returns 2. Zero tells vorbisfile that the data has ended.
size_t memRead(void* ptr, size_t size, size_t count, void* src) {
    auto* r = static_cast<MemoryReader*>(src);
    if (size == 0) return 0;
    const size_t n = std::min(count, (r->size - r->pos) / size);
    std::memcpy(ptr, r->data + r->pos, n * size);
    r->pos += n * size;
    return n;
}

int memSeek(void* src, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(r->pos)
                                            : ogg_int64_t(r->size);
    const ogg_int64_t to = base + offset;
    // Landing exactly on the end is allowed, and vorbisfile relies on it to learn the length. A
    // refused seek leaves pos unchanged.
    if (to < 0 || to > ogg_int64_t(r->size)) return -1;
    r->pos = size_t(to);
    return 0;
}

long memTell(void* src) {
    return long(static_cast<MemoryReader*>(src)->pos);
}

constexpr int kMaxChannels = 8;
// The sample count an Ogg stream claims is only a hint for the first
// allocation; a forged one must not reserve gigabytes up front.
constexpr size_t kMaxReservedSamples = size_t(1) << 24;

// SDL's loader allocates what a chunk header claims before it reads, so a
// header that lies (or a file cut short) would cost gigabytes; every chunk
// must fit in the bytes there are.
bool wavChunksFit(const unsigned char* b, size_t size, std::string& error) {
    // Chunks start after the 12 bytes of "RIFF", the overall size and "WAVE".
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t len = uint32_t(b[at + 4]) | uint32_t(b[at + 5]) << 8 | uint32_t(b[at + 6]) << 16 |
                             uint32_t(b[at + 7]) << 24;
        // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap; adding
        // len to `at` instead could overflow where size_t is 32 bits.
        if (len > size - at - 8) {
            error = "bad WAV data (chunk \"" + std::string(reinterpret_cast<const char*>(b + at), 4) +
                    "\" runs past the end of the file)";
            return false;
        }
        // RIFF pads odd chunks to an even length: a 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        // Fewer than 8 bytes left over at the end are ignored.
        at += 8 + size_t(len) + (len & 1);
    }
    return true;
}

} // namespace

AudioDecoder::Format AudioDecoder::sniff(const void* data, size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    // The size tests come first so that short or empty input is never read. "RIFF" alone is not
    // enough, because other formats use the same container.
    if (size >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0)
        return Format::Wav;
    if (size >= 4 && std::memcmp(b, "OggS", 4) == 0) return Format::OggVorbis;
    return Format::Unknown;
}

bool AudioDecoder::decode(const void* data, size_t size, DecodedAudio& out, std::string& error) {
    switch (sniff(data, size)) {
    case Format::Wav:
        return decodeWav(data, size, out, error);
    case Format::OggVorbis:
        return decodeOgg(data, size, out, error);
    case Format::Unknown:
        break;
    }
    error = size == 0 ? "the file is empty" : "not a WAV or Ogg Vorbis file";
    return false;
}

bool AudioDecoder::decodeWav(const void* data, size_t size, DecodedAudio& out, std::string& error) {
    // Pass `error` in empty: the fallback text is set only when the chunk check has not already
    // left a more exact message.
    if (size < 12 || !wavChunksFit(static_cast<const unsigned char*>(data), size, error)) {
        if (error.empty()) error = "bad WAV data (too short)";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(std::min<size_t>(size, INT32_MAX)));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw, on failure too. From here buf belongs to this function, and each
    // exit before the copy below has to free it.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) {
        error = std::string("bad WAV data (") + SDL_GetError() + ")";
        return false;
    }
    if (wav.channels < 1 || wav.channels > kMaxChannels || wav.freq <= 0) {
        SDL_FreeWAV(buf);
        error = "unsupported WAV layout";
        return false;
    }
    if (len == 0 || !buf) {
        SDL_FreeWAV(buf);
        error = "the WAV file holds no sound";
        return false;
    }
    // Whatever the file holds (8-bit, 24-bit, float...), keep 16-bit at its own rate and channels.
    SDL_AudioCVT cvt;
    // Negative means no conversion exists, 0 that the data is already 16-bit, and positive that
    // SDL_ConvertAudio must run.
    const int need =
        SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq);
    if (need < 0) {
        SDL_FreeWAV(buf);
        error = std::string("unsupported WAV sample format (") + SDL_GetError() + ")";
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size. 1000
    // bytes of 8-bit sound grow to 2000.
    std::vector<Uint8> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    size_t bytes = len;
    if (need > 0) {
        cvt.buf = work.data();
        cvt.len = int(len);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = std::string("WAV conversion failed (") + SDL_GetError() + ")";
            return false;
        }
        bytes = size_t(cvt.len_cvt);
    }
    const size_t frameBytes = size_t(wav.channels) * 2;
    // Drops an incomplete last frame: 10 bytes of stereo at 4 bytes a frame become 8.
    bytes -= bytes % frameBytes;
    if (bytes == 0) {
        error = "the WAV file holds no sound (less than one sample frame)";
        return false;
    }
    out.sampleRate = wav.freq;
    out.channels = wav.channels;
    out.samples.resize(bytes / 2);
    std::memcpy(out.samples.data(), work.data(), bytes);
    return true;
}

bool AudioDecoder::probeOgg(const void* data, size_t size, DecodedAudio& out, long& frames,
                            std::string& error) {
    MemoryReader reader{static_cast<const unsigned char*>(data), size};
    // No close callback, since the memory stays with the caller.
    const ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) {
        error = "bad Ogg Vorbis data";
        return false;
    }
    // The info belongs to vf, so its values are copied out before ov_clear.
    const vorbis_info* info = ov_info(&vf, -1);
    const long rate = info ? info->rate : 0;
    const int channels = info ? info->channels : 0;
    // Counts frames, not single samples, over all links of the stream; an error comes back
    // negative and is refused below with the empty case.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    ov_clear(&vf);
    if (channels < 1 || channels > kMaxChannels || rate <= 0) {
        error = "unsupported Ogg Vorbis layout";
        return false;
    }
    if (total <= 0) {
        error = "the Ogg Vorbis stream holds no sound";
        return false;
    }
    out.sampleRate = int(rate);
    out.channels = channels;
    out.samples.clear();
    frames = long(total);
    return true;
}

bool AudioDecoder::decodeOgg(const void* data, size_t size, DecodedAudio& out, std::string& error) {
    MemoryReader reader{static_cast<const unsigned char*>(data), size};
    const ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) {
        error = "bad Ogg Vorbis data";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate <= 0) {
        ov_clear(&vf);
        error = "unsupported Ogg Vorbis layout";
        return false;
    }
    out.sampleRate = int(info->rate);
    out.channels = info->channels;
    out.samples.clear();
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    // Three minutes of 44.1 kHz stereo need 7,938,000 x 2 = 15,876,000 samples, just under the cap
    // of 16,777,216. Longer streams still decode in full, as the vector grows in the loop.
    if (total > 0) out.samples.reserve(std::min(size_t(total) * size_t(info->channels), kMaxReservedSamples));
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    char chunk[16384];
    int section = 0;
    for (;;) {
        // Asks for signed 2-byte samples in the machine's byte order, so they can be copied
        // straight into int16_t. n is a byte count, often less than the chunk size; 0 marks the
        // end.
        const long n = ov_read(&vf, chunk, sizeof chunk, bigEndian, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) {
            // A damaged page in the middle: vorbisfile skips it; a hard error ends the clip.
            if (n == OV_HOLE) continue;
            ov_clear(&vf);
            error = "Ogg Vorbis decoding failed";
            return false;
        }
        const size_t at = out.samples.size();
        out.samples.resize(at + size_t(n) / 2);
        std::memcpy(out.samples.data() + at, chunk, size_t(n) - size_t(n) % 2);
    }
    ov_clear(&vf);
    // Keeps the sample count a multiple of the channels, which AudioClip::fromSamples insists on.
    out.samples.resize(out.samples.size() - out.samples.size() % size_t(out.channels));
    if (out.samples.empty()) {
        error = "the Ogg Vorbis stream holds no sound";
        return false;
    }
    return true;
}

} // namespace wn
