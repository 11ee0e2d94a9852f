/*
 * Paints pictures one pixel at a time, with colours as floats until put turns them into bytes.
 * Pixels are sampled at their centres, hence the + 0.5 on both coordinates, which keeps the shapes
 * symmetric. The glow and the gradient depend on the distance from the middle, while the tile
 * takes its edge and its lip from roundedRectDistance.
 */
#include "engine/render/TextureGenerator.h"

#include <algorithm>
#include <cmath>

namespace wn {

namespace {

void put(PixelImage& img, int x, int y, Color c) {
    uint8_t* p = img.at(x, y);
    // Clamping keeps the value within a byte, and adding 0.5 rounds instead of cutting off: 0.5
    // becomes 128.
    p[0] = uint8_t(clamp01(c.r) * 255.0f + 0.5f);
    p[1] = uint8_t(clamp01(c.g) * 255.0f + 0.5f);
    p[2] = uint8_t(clamp01(c.b) * 255.0f + 0.5f);
    p[3] = uint8_t(clamp01(c.a) * 255.0f + 0.5f);
}

// Rises from 0 at e0 to 1 at e1 and levels off at both ends. The edges must differ, since their
// difference is the divisor.
float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

} // namespace

PixelImage TextureGenerator::softGlow(int size) {
    PixelImage img(size, size);
    float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = Vec2::distance({x + 0.5f, y + 0.5f}, {half, half}) / half;
            float a = 1.0f - smoothstep(0.0f, 1.0f, d);
            // Squaring pulls the glow towards the middle: halfway to the rim a is 0.5 and the
            // alpha 0.25.
            put(img, x, y, {1, 1, 1, a * a});
        }
    return img;
}

PixelImage TextureGenerator::radialGradient(int size, Color inner, Color outer) {
    PixelImage img(size, size);
    float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = clamp01(Vec2::distance({x + 0.5f, y + 0.5f}, {half, half}) / half);
            put(img, x, y, Color::lerp(inner, outer, d));
        }
    return img;
}

float TextureGenerator::roundedRectDistance(Vec2 p, Vec2 size, float radius) {
    Vec2 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // q is measured from the centre of the corner arc. For a 100 by 100 tile with radius 20, the
    // point (50, 0) gives q (-30, 20) and distance 0, on the edge; the centre gives -50.
    Vec2 q{std::fabs(p.x - half.x) - (half.x - radius), std::fabs(p.y - half.y) - (half.y - radius)};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

PixelImage TextureGenerator::roundedTile(int width, int height, float radius, Color fill, Color highlight) {
    PixelImage img(width, height);
    Vec2 size{float(width), float(height)};
    float lip = std::max(2.0f, height * 0.08f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float d = roundedRectDistance(p, size, radius);
            // Spreads the edge over one pixel: half a pixel inside counts as 1, on the edge as
            // 0.5, half a pixel outside as 0.
            float coverage = clamp01(0.5f - d);
            if (coverage <= 0) continue;
            // The lit band fades in from the top edge over the upper third.
            float v = p.y / size.y;
            float lit = (1.0f - smoothstep(0.0f, 0.35f, v)) * 0.6f;
            Color c = Color::lerp(fill, highlight, lit);
            // The bottom lip sits inside the outline, a touch darker than the face.
            float fromBottom = roundedRectDistance({p.x, p.y + lip}, size, radius);
            // The point was tested lip pixels further down, so a positive distance marks the band
            // just above the bottom edge, rounded corners included. At height 128 the band is
            // 10.24 pixels deep.
            if (fromBottom > 0) c = Color{c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a};
            c.a *= coverage;
            put(img, x, y, c);
        }
    return img;
}

} // namespace wn
