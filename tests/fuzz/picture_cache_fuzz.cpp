// Generated pictures are read back from the data folder's picture cache at
// every start; a file there may be short, damaged or from another build.
// Whatever it holds, a read either refuses it or gives the very pixels the
// file carries, which the writer then puts back byte for byte.
#include "engine/platform/Log.h"
#include "engine/render/PictureCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The recipe of the seeds: the star icon of the selection screen, as the
// game's first version files it.
const std::string recipe = "icon_star 128 0.1.0 r1";
constexpr std::size_t headerBytes = 32;

std::filesystem::path folder;

std::vector<std::uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    wn::log::setEchoToStderr(false);
    // The largest picture the game makes is a few megabytes: a reader that
    // allocates far more has believed a header without looking at the file.
    static std::vector<char*> args(*argv, *argv + *argc);
    static char limit[] = "-malloc_limit_mb=64";
    args.push_back(limit);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    char name[] = "/tmp/wordnest-picture-cache-fuzz-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    folder = name;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wn::PictureCache cache(folder);
    const std::filesystem::path file = cache.fileFor(recipe);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::optional<wn::PixelImage> img = cache.load(recipe);
    if (!img) return 0;
    if (img->width <= 0 || img->height <= 0 || img->width > 8192 || img->height > 8192) __builtin_trap();
    const std::size_t pixels = std::size_t(img->width) * std::size_t(img->height) * 4;
    if (img->rgba.size() != pixels || size < headerBytes + pixels) __builtin_trap();
    if (!std::equal(img->rgba.begin(), img->rgba.end(), data + headerBytes)) __builtin_trap();
    // Written again, the file is the one just read (up to its last pixel).
    if (!cache.store(recipe, *img)) __builtin_trap();
    const std::vector<std::uint8_t> again = readFile(file);
    if (again.size() != headerBytes + pixels || !std::equal(again.begin(), again.end(), data))
        __builtin_trap();
    const std::optional<wn::PixelImage> reread = cache.load(recipe);
    if (!reread || reread->width != img->width || reread->height != img->height || reread->rgba != img->rgba)
        __builtin_trap();
    return 0;
}
