/*
 * Keeps the house-ad list and its pictures as files under persistantPath, and turns picture bytes
 * into textures. Writes go through writeAtomically(), and list texts through CustomAdCacheCodec. A
 * picture's bytes pass checkPicture(), which reads format and size from the header, then the
 * decoder of that same format, then pictureFromPixels(). The folder must be set before anything is
 * loaded or saved; until then the disk is left alone. Failures are reported as false or nullopt,
 * or just logged when the list is saved, so callers carry on without the cache.
 */
#include "game/ads/CustomAdDataHandler.h"

#include "game/ads/CustomAdCacheCodec.h"

#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Shared by all loads and saves. Empty means there is no data folder.
fs::path CustomAdDataHandler::persistantPath;

// Index 3 gives "Ad3.jpg" whatever the picture's real format, which pictureHeader() tells from the
// bytes.
std::string CustomAdDataHandler::pictureName(int index) {
    return "Ad" + std::to_string(index) + ".jpg";
}

// Writes a ".tmp" file beside the target and renames it over the target, so a failed write leaves
// the previous file as it was. The temporary name depends only on the target, so two writes to the
// same file must not overlap. The error pointer may be null.
bool CustomAdDataHandler::writeAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename; some platforms
        // refuse to rename an open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error) *error = "cannot create " + tmp.string();
            return false;
        }
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Forces buffered bytes out now, so that a full disk shows in the stream's state. The
        // destructor would close the file without reporting it.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        if (error) *error = ec.message();
        // This call overwrites ec, so the rename's message has to be copied out first.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::string CustomAdDataHandler::encode(const AdInfo& record) {
    return CustomAdCacheCodec::encode(record);
}

std::optional<AdInfo> CustomAdDataHandler::decode(std::string_view text) {
    return CustomAdCacheCodec::decode(text);
}

void CustomAdDataHandler::SaveCustomAdsData(const AdInfo& record) {
    if (persistantPath.empty()) {
        wn::log::warning("CustomAdDataHandler: no data folder; the house-ad list is not cached");
        return;
    }
    const fs::path file = persistantPath / cacheFileName;
    std::string error;
    if (!writeAtomically(file, encode(record), &error)) {
        wn::log::warning("Failed To Save Data to: " + file.string());
        wn::log::warning("Error: " + error);
        return;
    }
    wn::log::info("Saved the info list");
}

// An absent, oversized or malformed file all give nullopt, so a caller needs only one path for
// having no list.
std::optional<AdInfo> CustomAdDataHandler::LoadCustomAdsData() {
    if (persistantPath.empty()) return std::nullopt;
    const fs::path file = persistantPath / cacheFileName;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        wn::log::info("File not found Here: " + file.string());
        return std::nullopt;
    }
    // The size is checked before any reading, so a huge file is never loaded. On failure file_size
    // returns the largest possible value, and ec is tested as well.
    if (fs::file_size(file, ec) > maxCacheBytes || ec) {
        wn::log::warning("CustomAdDataHandler: " + file.string() + " is too large; treated as missing");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file arrives here as an empty string, which decode() refuses like any other text
    // that is not a list.
    std::optional<AdInfo> r = decode(s.str());
    if (!r)
        wn::log::warning("CustomAdDataHandler: " + file.string() +
                         " is not a house-ad list; treated as missing");
    return r;
}

// Stores the bytes as given. They are checked when TextureToSprite() turns them into a picture,
// not here.
bool CustomAdDataHandler::SaveImage(const std::string& relativePath, std::span<const std::uint8_t> bytes) {
    if (persistantPath.empty()) return false;
    // The path must be relative: joining an absolute one would drop persistantPath.
    const fs::path file = persistantPath / relativePath;
    std::string error;
    if (!writeAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                         &error)) {
        wn::log::warning("Failed To Save Data to: " + file.string());
        wn::log::warning("Error: " + error);
        return false;
    }
    return true;
}

// Returns raw bytes with nothing but their number checked; LoadImage() passes them on to the
// header checks.
std::optional<std::vector<std::uint8_t>> CustomAdDataHandler::ReadImage(const std::string& relativePath) {
    if (persistantPath.empty()) return std::nullopt;
    const fs::path file = persistantPath / relativePath;
    std::error_code ec;
    if (!fs::is_directory(file.parent_path(), ec)) {
        wn::log::warning("CustomAdDataHandler: no picture folder " + file.parent_path().string());
        return std::nullopt;
    }
    if (!fs::is_regular_file(file, ec)) {
        wn::log::info("CustomAdDataHandler: no cached picture " + file.string());
        return std::nullopt;
    }
    const auto size = fs::file_size(file, ec);
    // ec comes first because the size means nothing after an error. A file of exactly
    // maxPictureBytes is still accepted.
    if (ec || size > maxPictureBytes) {
        wn::log::warning("Error: " + file.string() + (ec ? " " + ec.message() : " is larger than 2 MiB"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves the stream neither good nor at its end, so an unreadable file is not
    // taken for an empty picture.
    if (!in.good() && !in.eof()) {
        wn::log::warning("Error: cannot read " + file.string());
        return std::nullopt;
    }
    return bytes;
}

std::optional<CustomAdPicture> CustomAdDataHandler::LoadImage(const std::string& relativePath,
                                                              wn::TextureCache* textures) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadImage(relativePath);
    if (!bytes) return std::nullopt;
    // The relative path also serves as the picture's name in the log and the texture cache.
    return TextureToSprite(*bytes, textures, relativePath);
}

namespace {

// Walks a GIF's blocks and returns the largest frame width and height (the
// logical screen's included); nullopt when the block structure is broken. A
// file that ends early stops the walk: the decoder stops there too.
std::optional<std::pair<std::int64_t, std::int64_t>> gifLargestFrame(std::span<const std::uint8_t> b) {
    // Low byte first: 0x40 0x01 gives 320. There is no bounds check, so the size must be tested
    // before each use.
    auto le16 = [&](size_t i) { return std::int64_t(b[i]) | std::int64_t(b[i + 1]) << 8; };
    // Reads bytes 6 to 9, so the caller must have made sure of at least 10 bytes.
    std::int64_t w = le16(6), h = le16(8);
    if (b.size() < 13) return std::pair{w, h};
    size_t i = 13;
    // Skips the global colour table, three bytes for each of 2^(n+1) colours: with the low bits at
    // 7 that is 3 << 8 = 768 bytes.
    if (b[10] & 0x80) i += 3u << ((b[10] & 7) + 1);
    // Skips data sub-blocks (a length byte, then that many bytes) up to the empty one.
    auto skipSubBlocks = [&](size_t& at) {
        while (at < b.size()) {
            const size_t len = b[at];
            // Moves on by at least one byte, so the loop ends; it may land past the end of the
            // data, which also stops the outer walk.
            at += 1 + len;
            if (len == 0) return;
        }
    };
    while (i < b.size()) {
        const std::uint8_t block = b[i];
        if (block == 0x3b) break; // trailer
        if (block == 0x21) {      // extension: label, then sub-blocks
            i += 2;
            skipSubBlocks(i);
        } else if (block == 0x2c) { // image descriptor: left, top, width, height, flags
            if (i + 10 > b.size()) break;
            // A frame can be larger than the logical screen, so the largest of all is kept, not
            // the first.
            w = std::max(w, le16(i + 5));
            h = std::max(h, le16(i + 7));
            const std::uint8_t flags = b[i + 9];
            i += 10;
            if (flags & 0x80) i += 3u << ((flags & 7) + 1);
            i += 1; // LZW minimum code size
            skipSubBlocks(i);
        } else {
            // The decoder skips stray bytes looking for the next block, so a frame could
            // hide behind them: a GIF we cannot follow block by block is refused.
            return std::nullopt;
        }
    }
    return std::pair{w, h};
}

} // namespace

std::optional<CustomAdDataHandler::PictureHeader>
CustomAdDataHandler::pictureHeader(std::span<const std::uint8_t> b) {
    // These readers do not check bounds; each branch below tests the size first. The 32-bit ones
    // return 64 bits, so a PNG width of 0x80000000 stays positive and is refused by fits() instead
    // of wrapping.
    auto be16 = [&](size_t i) { return int(b[i]) << 8 | int(b[i + 1]); };
    auto be32 = [&](size_t i) { return std::int64_t(be16(i)) << 16 | be16(i + 2); };
    auto le16 = [&](size_t i) { return int(b[i]) | int(b[i + 1]) << 8; };
    auto le32 = [&](size_t i) { return std::int64_t(le16(i)) | std::int64_t(le16(i + 2)) << 16; };
    auto fits = [](std::string_view format, std::int64_t w, std::int64_t h) -> std::optional<PictureHeader> {
        // Refuses zero and negative sizes, and keeps the rest small enough for the casts to int to
        // be exact. The limits on what may be decoded are in checkPicture().
        if (w <= 0 || h <= 0 || w > (1 << 30) || h > (1 << 30)) return std::nullopt;
        return PictureHeader{format, int(w), int(h)};
    };
    // Compares as unsigned bytes: where char is signed, the 0x89 that opens a PNG would be
    // negative and never match.
    auto starts = [&](std::string_view magic) {
        return b.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), b.begin(),
                          [](char m, std::uint8_t c) { return std::uint8_t(m) == c; });
    };
    // Signature (8 bytes), chunk length (4) and chunk type (4) come before width and height, which
    // makes 24 bytes in all.
    if (b.size() >= 24 && starts("\x89PNG\r\n\x1a\n")) return fits("PNG", be32(16), be32(20));
    if (b.size() >= 10 && (starts("GIF87a") || starts("GIF89a"))) {
        std::optional<std::pair<std::int64_t, std::int64_t>> frame = gifLargestFrame(b);
        if (!frame) return std::nullopt;
        return fits("GIF", frame->first, frame->second);
    }
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        // The height is signed, negative when rows run from the top down. It is negated in 64
        // bits, where even the lowest 32-bit value has a positive counterpart.
        std::int64_t h = std::int32_t(le32(22));
        return fits("BMP", std::int32_t(le32(18)), h < 0 ? -h : h);
    }
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        // Walk the markers to the first start-of-frame, which holds the size.
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xff) return std::nullopt;
            const int m = b[i + 1];
            // A marker may be preceded by extra 0xff fill bytes, so step one byte and look again.
            if (m == 0xff) {
                ++i;
                continue;
            }
            // These markers stand alone with no length field, so only their two bytes are skipped.
            if (m == 0xd8 || (m >= 0xd0 && m <= 0xd7) || m == 0x01) {
                i += 2;
                continue;
            }
            const int len = be16(i + 2);
            // The length counts its own two bytes, so a smaller value is broken.
            if (len < 2) return std::nullopt;
            // C4, C8 and CC lie in the same range but do not start a frame.
            const bool sof = m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
            if (sof) {
                if (i + 9 > b.size()) return std::nullopt;
                // Height comes before width: FF C0 00 11 08 01 E0 02 80 is 640 wide and 480 high.
                return fits("JPG", be16(i + 7), be16(i + 5));
            }
            i += 2 + size_t(len);
        }
    }
    return std::nullopt;
}

// Only reads the header: the limits of checkPicture() are not applied, and a GIF's size is
// reported too.
std::optional<std::pair<int, int>> CustomAdDataHandler::pictureSize(std::span<const std::uint8_t> bytes) {
    std::optional<PictureHeader> h = pictureHeader(bytes);
    if (!h) return std::nullopt;
    return std::pair{h->width, h->height};
}

// The gate before decoding, working on the header alone, so an oversized picture is refused before
// its pixels are unpacked. The name is used only in the log.
std::optional<CustomAdDataHandler::PictureHeader>
CustomAdDataHandler::checkPicture(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty() || bytes.size() > maxPictureBytes) {
        wn::log::warning("CustomAdDataHandler: picture " + name + " is empty or larger than 2 MiB; refused");
        return std::nullopt;
    }
    std::optional<PictureHeader> size = pictureHeader(bytes);
    if (!size) {
        wn::log::warning("CustomAdDataHandler: picture " + name + " is not a PNG, JPEG, GIF or BMP; refused");
        return std::nullopt;
    }
    if (size->width > maxPictureSide || size->height > maxPictureSide) {
        wn::log::warning("CustomAdDataHandler: picture " + name + " is " + std::to_string(size->width) +
                         " x " + std::to_string(size->height) + ", over 4096 x 4096; refused");
        return std::nullopt;
    }
    // SDL_image's GIF decoder (2.6) writes past its own buffer on crafted LZW
    // data, and these bytes come from a server or the disk: no GIF is decoded.
    if (size->format == "GIF") {
        wn::log::warning("CustomAdDataHandler: picture " + name + " is a GIF; refused");
        return std::nullopt;
    }
    // Both sides are positive and within the side limit by now, so the product cannot overflow.
    // This limit is separate, since two allowed sides can still make too many pixels.
    if (std::size_t(size->width) * std::size_t(size->height) > maxPicturePixels) {
        wn::log::warning("CustomAdDataHandler: picture " + name + " is " + std::to_string(size->width) +
                         " x " + std::to_string(size->height) + ", over the budget of " +
                         std::to_string(maxPicturePixels) + " pixels; refused");
        return std::nullopt;
    }
    return size;
}

wn::PictureDecoder::Limits CustomAdDataHandler::decodeLimits(int width, int height) {
    wn::PictureDecoder::Limits l;
    // Negative sizes count as 0.
    l.maxWidth = std::max(0, width);
    l.maxHeight = std::max(0, height);
    // Also checked after decoding: a decoder must not hand back more than the header promised.
    l.maxPixels = maxPicturePixels;
    return l;
}

std::optional<CustomAdPicture> CustomAdDataHandler::pictureFromPixels(const wn::PixelImage& pixels,
                                                                      wn::TextureCache* textures,
                                                                      const std::string& name) {
    CustomAdPicture p;
    p.width = pixels.width;
    p.height = pixels.height;
    // Without a texture cache the picture still succeeds, with its size but no texture. With one,
    // a texture that cannot be made means no picture.
    if (textures) {
        // The prefix keeps these names apart from other textures: "Ad3.jpg" becomes
        // "housead/Ad3.jpg".
        p.texture = textures->fromPixels("housead/" + name, pixels);
        if (!p.texture) return std::nullopt;
    }
    return p;
}

std::optional<CustomAdPicture> CustomAdDataHandler::TextureToSprite(std::span<const std::uint8_t> bytes,
                                                                    wn::TextureCache* textures,
                                                                    const std::string& name) {
    std::optional<PictureHeader> size = checkPicture(bytes, name);
    if (!size) return std::nullopt;
    // Only the decoder of the header just checked may run: sniffing could pick
    // another one whose sizes were never looked at. Without a renderer (tools,
    // some tests) it decodes all the same, so a broken file is found out the same way.
    wn::PictureDecoder::Result r = wn::PictureDecoder::decode(bytes, size->format, decodeLimits(0, 0));
    if (!r.image) {
        wn::log::warning("CustomAdDataHandler: picture " + name + " does not decode: " + r.error);
        return std::nullopt;
    }
    return pictureFromPixels(*r.image, textures, name);
}
