/*
 * Records shapes as they are added and turns them into pixels only in paint(). Each adding method
 * stores a bounding box beside the shape's points; paint() visits just the samples in that box and
 * asks inside() about each one. Shapes blend in the order they were added, so that order is part
 * of the picture and of the hash in recipe(). Coordinates are fractions of width and height: a
 * circle of radius 0.1 painted at 200 x 100 comes out 20 pixels by 10.
 */
#include "game/scenes/Illustration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

using wn::Color;
using wn::Vec2;

namespace {

// Raise when paint() or inside() changes what they draw from the same shapes:
// pictures kept on disk by an older painter are then painted again.
constexpr int kPainterRevision = 1;

// FNV-1a over raw bytes: the same values added in another order give another hash, as a changed
// drawing order must.
struct Fingerprint {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    }
    // Hashes the exact bits, so even the smallest change of a coordinate changes the key.
    void add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        add(&bits, sizeof bits);
    }
    void add(Color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
};

} // namespace

std::string Illustration::recipe(const std::string& name, int w, int h) const {
    Fingerprint f;
    f.add(skyTop_);
    f.add(skyBottom_);
    for (const Shape& s : shapes_) {
        const int kind = int(s.kind);
        f.add(&kind, sizeof kind);
        // The count marks where one shape's points end, so the same floats divided differently
        // among shapes don't feed the hash the same bytes.
        const uint32_t points = uint32_t(s.pts.size());
        f.add(&points, sizeof points);
        for (Vec2 p : s.pts) {
            f.add(p.x);
            f.add(p.y);
        }
        f.add(s.color);
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(f.h));
    return "illustration " + name + " " + std::to_string(w) + "x" + std::to_string(h) + " r" +
           std::to_string(kPainterRevision) + " " + hash;
}

Illustration& Illustration::poly(std::vector<Vec2> points, Color c) {
    // The box starts inside out, so the first point replaces all four limits. The loop reads s.pts
    // because points has been moved from.
    Shape s{Shape::Poly, std::move(points), c, 1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 p : s.pts) {
        s.minX = std::min(s.minX, p.x);
        s.minY = std::min(s.minY, p.y);
        s.maxX = std::max(s.maxX, p.x);
        s.maxY = std::max(s.maxY, p.y);
    }
    shapes_.push_back(std::move(s));
    return *this;
}

Illustration& Illustration::rect(float x, float y, float w, float h, Color c) {
    return poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
}

Illustration& Illustration::rounded(float x, float y, float w, float h, float r, Color c) {
    shapes_.push_back({Shape::Rounded, {{x, y}, {x + w, y + h}, {r, 0}}, c, x, y, x + w, y + h});
    return *this;
}

Illustration& Illustration::ellipse(float cx, float cy, float rx, float ry, Color c) {
    shapes_.push_back({Shape::Ellipse, {{cx, cy}, {rx, ry}}, c, cx - rx, cy - ry, cx + rx, cy + ry});
    return *this;
}

Illustration& Illustration::line(Vec2 a, Vec2 b, float width, Color c) {
    // Half the width on every side leaves room in the box for the round ends that inside() gives a
    // stroke.
    float h = width / 2;
    shapes_.push_back({Shape::Line,
                       {a, b, {width, 0}},
                       c,
                       std::min(a.x, b.x) - h,
                       std::min(a.y, b.y) - h,
                       std::max(a.x, b.x) + h,
                       std::max(a.y, b.y) + h});
    return *this;
}

bool Illustration::inside(const Shape& s, Vec2 p) const {
    switch (s.kind) {
    case Shape::Poly: {
        bool in = false;
        const auto& poly = s.pts;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const Vec2 a = poly[i], b = poly[j];
            // Even-odd rule: each edge crossed to the right of p flips the answer, so overlapping
            // parts of one outline cancel out. Counting only one end of an edge as above p keeps a
            // shared corner from being counted twice, and skips level edges, which would divide by
            // zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }
    case Shape::Ellipse: {
        float dx = (p.x - s.pts[0].x) / s.pts[1].x, dy = (p.y - s.pts[0].y) / s.pts[1].y;
        return dx * dx + dy * dy <= 1;
    }
    case Shape::Rounded: {
        Vec2 lo = s.pts[0], hi = s.pts[1];
        float r = s.pts[2].x;
        // Nearest point of the rectangle shrunk by r; p is inside when within r of it. The radius
        // may be at most half the shorter side, since std::clamp needs its low bound no higher
        // than its high one.
        float cx = std::clamp(p.x, lo.x + r, hi.x - r), cy = std::clamp(p.y, lo.y + r, hi.y - r);
        float dx = p.x - cx, dy = p.y - cy;
        return dx * dx + dy * dy <= r * r;
    }
    case Shape::Line: {
        Vec2 a = s.pts[0], b = s.pts[1];
        Vec2 ab = b - a, ap = p - a;
        float len2 = ab.x * ab.x + ab.y * ab.y;
        // Position of the nearest point along the stroke, held between its ends, which rounds
        // them. A stroke of no length becomes a dot.
        float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
        float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
        float h = s.pts[2].x / 2;
        return dx * dx + dy * dy <= h * h;
    }
    }
    return false;
}

wn::PixelImage Illustration::paint(int w, int h) const {
    wn::PixelImage img(w, h);
    constexpr int n = 2;
    // Sample buffer: every sample starts as sky, shapes paint over in order.
    const int sw = w * n, sh = h * n;
    std::vector<Color> samples(size_t(sw) * size_t(sh));
    for (int y = 0; y < sh; ++y) {
        float t = (float(y) + 0.5f) / float(sh);
        Color sky{skyTop_.r + (skyBottom_.r - skyTop_.r) * t, skyTop_.g + (skyBottom_.g - skyTop_.g) * t,
                  skyTop_.b + (skyBottom_.b - skyTop_.b) * t, 1};
        std::fill(samples.begin() + ptrdiff_t(y) * sw, samples.begin() + ptrdiff_t(y + 1) * sw, sky);
    }
    for (const Shape& s : shapes_) {
        // Rounded outwards and cut to the buffer, so shapes may hang over the edge. At w = 100 (sw
        // = 200), a shape from 0.25 to 0.5 visits columns 50 to 100, and inside() rejects the
        // surplus.
        int x0 = std::max(0, int(std::floor(s.minX * float(sw)))),
            x1 = std::min(sw - 1, int(std::ceil(s.maxX * float(sw))));
        int y0 = std::max(0, int(std::floor(s.minY * float(sh)))),
            y1 = std::min(sh - 1, int(std::ceil(s.maxY * float(sh))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vec2 p{(float(x) + 0.5f) / float(sw), (float(y) + 0.5f) / float(sh)};
                if (!inside(s, p)) continue;
                Color& d = samples[size_t(y) * size_t(sw) + size_t(x)];
                // Alpha moves the sample towards the shape's colour: 0.2 under a value of 1 at
                // alpha 0.5 becomes 0.6.
                float a = s.color.a;
                d = {d.r + (s.color.r - d.r) * a, d.g + (s.color.g - d.g) * a, d.b + (s.color.b - d.b) * a,
                     1};
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const Color& c = samples[size_t(y * n + j) * size_t(sw) + size_t(x * n + i)];
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            uint8_t* px = img.at(x, y);
            // Mean of the four samples: three at 1 and one at 0 give 0.75, stored as 191.
            px[0] = uint8_t(std::lround(std::clamp(r / (n * n), 0.0f, 1.0f) * 255));
            px[1] = uint8_t(std::lround(std::clamp(g / (n * n), 0.0f, 1.0f) * 255));
            px[2] = uint8_t(std::lround(std::clamp(b / (n * n), 0.0f, 1.0f) * 255));
            px[3] = 255;
        }
    return img;
}
