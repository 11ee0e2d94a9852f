#pragma once
// A picture in memory: tightly packed RGBA bytes with straight alpha, rows from the top.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wn {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    PixelImage() = default;
    PixelImage(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

} // namespace wn
