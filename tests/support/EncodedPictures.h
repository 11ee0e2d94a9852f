#pragma once
// Pictures made in memory and encoded as PNG or JPEG files would be, for the
// tests and benchmarks of downloaded pictures.
#include "engine/render/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace wn::test {

// Soft diagonal bands of colour, opaque. With `grain` each pixel gets a little
// noise of its own, as a photograph has: a 4096 x 4096 JPEG of it is then about
// 600 KB, like a real advertisement's. PNGs are made without (about 420 KB).
inline PixelImage bandedPicture(int width, int height, bool grain) {
    PixelImage img(width, height);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = img.at(x, y);
            const int band = ((x + y) / 64) % 6;
            int r = 60 + band * 30, g = 200 - band * 25, b = 90 + (band * 47) % 120;
            if (grain) {
                seed = seed * 1664525u + 1013904223u;
                const int n = int(seed >> 30) - 2;
                r += n, g += n, b += n;
            }
            p[0] = std::uint8_t(r), p[1] = std::uint8_t(g), p[2] = std::uint8_t(b), p[3] = 255;
        }
    return img;
}

// The picture as a "PNG" or "JPG" file's bytes (empty on failure).
inline std::vector<std::uint8_t> encodePicture(const PixelImage& img, std::string_view format,
                                               int quality = 75) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width, img.height,
                                           32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("wn-picture-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(reinterpret_cast<std::uintptr_t>(s)));
    const int rc = format == "JPG" ? IMG_SaveJPG(s, file.c_str(), quality) : IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::vector<std::uint8_t> bytes;
    if (rc == 0) {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return bytes;
}

} // namespace wn::test
