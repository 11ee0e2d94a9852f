/*
 * Keeps one binary file per picture: a fixed header followed directly by the raw RGBA bytes.
 * Loading and storing derive both the file name and the header's recipe hash from the same recipe
 * text, so one finds what the other wrote. Loading checks the header, then the size on disk, then
 * the pixel hash, and returns a picture when all agree. Storing stops for good after its first
 * failure, through a flag that loading does not consult.
 */
#include "engine/render/PictureCache.h"

#include "engine/platform/Log.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace wn {

namespace {

constexpr char kMagic[8] = {'W', 'N', 'P', 'I', 'C', '0', '0', '1'};

// 64-bit FNV-1a; the multiplication wraps on purpose. File names and both stored hashes come from
// it, so changing it makes existing files unfindable.
uint64_t fnv1a(const void* data, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Copied to and from disk as raw memory, so field order, sizes and byte order are the file format.
// Changing them calls for a new kMagic, which makes load() refuse older files.
struct Header {
    char magic[8];
    uint64_t recipeHash;
    uint32_t width, height;
    uint64_t pixelHash;
};

} // namespace

std::filesystem::path PictureCache::fileFor(const std::string& recipe) const {
    char name[32];
    // 16 hex digits, ".pic" and the terminator take 21 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.pic",
                  static_cast<unsigned long long>(fnv1a(recipe.data(), recipe.size())));
    return folder_ / name;
}

std::optional<PixelImage> PictureCache::load(const std::string& recipe) const {
    const std::filesystem::path file = fileFor(recipe);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt; // not made yet: the usual first run, nothing to say
    // A file that is there but unusable is said once, here; the caller paints
    // the picture again and its store() replaces the file.
    auto refuse = [&](const char* why) -> std::optional<PixelImage> {
        log::warning("Picture cache: " + file.string() + " is unusable (" + why + "); painting it again");
        return std::nullopt;
    };
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return refuse("shorter than its header");
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return refuse("not a picture of this game");
    if (h.recipeHash != fnv1a(recipe.data(), recipe.size())) return refuse("made for another picture");
    if (h.width == 0 || h.height == 0 || h.width > 8192 || h.height > 8192) return refuse("impossible size");
    // A short file is refused before its pixels are allocated: a damaged
    // header could otherwise claim a quarter of a gigabyte.
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    // A 64 x 64 picture needs its header plus 16384 bytes. A longer file passes, and the extra
    // bytes are ignored.
    if (ec || bytes < sizeof h + std::uintmax_t(h.width) * h.height * 4) return refuse("cut short");
    PixelImage img(int(h.width), int(h.height));
    if (!in.read(reinterpret_cast<char*>(img.rgba.data()), std::streamsize(img.rgba.size())))
        return refuse("cut short");
    if (fnv1a(img.rgba.data(), img.rgba.size()) != h.pixelHash) return refuse("pixels damaged");
    return img;
}

bool PictureCache::giveUp(const std::string& why) const {
    // exchange() returns the previous value, so when several threads fail together just one of
    // them logs. The constant false lets store() return this call directly.
    if (!unwritable_.exchange(true))
        log::warning("Picture cache: cannot write to " + folder_.string() + " (" + why +
                     "); pictures are painted in memory instead");
    return false;
}

bool PictureCache::store(const std::string& recipe, const PixelImage& image) const {
    if (unwritable_) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return giveUp(ec.message());
    const std::filesystem::path file = fileFor(recipe);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.recipeHash = fnv1a(recipe.data(), recipe.size());
    h.width = uint32_t(image.width);
    h.height = uint32_t(image.height);
    h.pixelHash = fnv1a(image.rgba.data(), image.rgba.size());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(image.rgba.data()), std::streamsize(image.rgba.size()));
        if (!out) {
            // Taken before close() and remove(), either of which may change errno.
            const std::string why = std::strerror(errno);
            out.close();
            std::filesystem::remove(tmp, ec);
            return giveUp(tmp.filename().string() + ": " + why);
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // Built before the clean-up, because remove() overwrites ec.
        const std::string why = file.filename().string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return giveUp(why);
    }
    return true;
}

} // namespace wn
