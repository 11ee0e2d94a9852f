/*
 * Paints the selection screen's icons in code and stores them as named textures. Each painter
 * describes its shape as a colour for a point in a square from -1 to 1, built from small geometry
 * tests, and paint samples that function into an antialiased image. Most shapes are plain white
 * with an alpha mask, so the widget that shows them supplies the colour. The coin is painted in
 * its own colours.
 */
#include "game/scenes/MainSceneIcons.h"

#include "engine/math/Math.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using wn::Color;
using wn::PixelImage;
using wn::Vec2;

namespace {

constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// Coverage by 4 x 4 samples of a shape given as "colour at a point" in the
// square [-1, 1] (y up); a transparent colour is outside.
PixelImage paint(const std::function<Color(Vec2)>& at) {
    PixelImage img(kSize, kSize);
    constexpr int n = 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid within the pixel. The first one
                    // of column 0 lies at 0.125 / 128 * 2 - 1, about -0.998. Rows run downwards in
                    // the image, so y is flipped.
                    Vec2 p{(float(x) + (float(sx) + 0.5f) / n) / kSize * 2 - 1,
                           1 - (float(y) + (float(sy) + 0.5f) / n) / kSize * 2};
                    Color c = at(p);
                    // Colours are weighted by alpha and divided by the alpha sum afterwards, so
                    // transparent samples do not bleed into the edge. A pixel with 8 of 16 samples
                    // on the coin's rim keeps the pure rim colour and gets alpha 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* px = img.at(x, y);
            const float cover = a / (n * n);
            // Pixels without coverage are stored as transparent white, which avoids both a
            // division by zero and dark fringes when the texture is filtered.
            px[0] = uint8_t(std::lround(a > 0 ? r / a * 255 : 255));
            px[1] = uint8_t(std::lround(a > 0 ? g / a * 255 : 255));
            px[2] = uint8_t(std::lround(a > 0 ? b / a * 255 : 255));
            px[3] = uint8_t(std::lround(cover * 255));
        }
    return img;
}

// Even-odd test: each edge crossed by a ray to the right flips the result. Horizontal edges fail
// the first condition, so the division never sees equal heights.
bool inPolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    // Clamping keeps the nearest point on the segment, which gives strokes round ends. The two end
    // points must differ, or this divides zero by zero.
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    const Vec2 q = a + ab * t;
    return std::hypot(p.x - q.x, p.y - q.y);
}

bool nearPolyline(Vec2 p, const std::vector<Vec2>& pts, float halfWidth) {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (segmentDistance(p, pts[i], pts[i + 1]) <= halfWidth) return true;
    return false;
}

// Measures the distance to an inner box shrunk by the radius, so the radius must not exceed either
// half size. The lock's body, 0.72 by 0.56 with radius 0.16, has an inner box of 0.56 by 0.40.
bool inRoundedRect(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const float dx = std::max(std::fabs(p.x - centre.x) - (half.x - radius), 0.0f);
    const float dy = std::max(std::fabs(p.y - centre.y) - (half.y - radius), 0.0f);
    return dx * dx + dy * dy <= radius * radius;
}

Color mask(bool in) {
    return in ? Color::white() : Color{1, 1, 1, 0};
}

std::vector<Vec2> starPoints(float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners at steps of 36 degrees, starting straight up and alternating between the
        // radii. The shift of 0.05 down balances a star that reaches further up than down.
        const float ang = kPi / 2 + float(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({std::cos(ang) * r, std::sin(ang) * r - 0.05f});
    }
    return pts;
}

PixelImage star() {
    const auto pts = starPoints(0.98f, 0.45f);
    return paint([&](Vec2 p) { return mask(inPolygon(p, pts)); });
}

PixelImage play() {
    const std::vector<Vec2> tri{{-0.5f, 0.72f}, {0.78f, 0}, {-0.5f, -0.72f}};
    return paint([&](Vec2 p) { return mask(inPolygon(p, tri)); });
}

PixelImage replay() {
    // A ring open at the top right with an arrow head at its end.
    const std::vector<Vec2> head{{0.2f, 0.98f}, {0.72f, 0.66f}, {0.2f, 0.3f}};
    return paint([&](Vec2 p) {
        const float r = std::hypot(p.x, p.y);
        float ang = std::atan2(p.y, p.x); // -pi..pi, 0 pointing right
        // The opening runs from 0.2 radians, about 11 degrees above the right-hand axis, round to
        // straight up.
        const bool ring = r > 0.5f && r < 0.8f && !(ang > 0.2f && ang < kPi / 2);
        return mask(ring || inPolygon(p, head));
    });
}

PixelImage lock() {
    return paint([](Vec2 p) {
        const bool body = inRoundedRect(p, {0, -0.32f}, {0.72f, 0.56f}, 0.16f);
        const float r = std::hypot(p.x, p.y - 0.28f);
        const bool shackle = p.y > 0.2f && r > 0.32f && r < 0.52f;
        // The legs continue the half ring with the same inner and outer widths, 0.32 and 0.52.
        // They overlap both the ring and the body, so no seam shows.
        const bool legs = p.y <= 0.28f && p.y > 0 && std::fabs(p.x) > 0.32f && std::fabs(p.x) < 0.52f;
        const bool keyhole =
            std::hypot(p.x, p.y + 0.24f) < 0.13f || (std::fabs(p.x) < 0.06f && p.y < -0.24f && p.y > -0.56f);
        return mask((body && !keyhole) || shackle || legs);
    });
}

PixelImage check() {
    const std::vector<Vec2> pts{{-0.66f, 0.02f}, {-0.2f, -0.48f}, {0.7f, 0.52f}};
    return paint([&](Vec2 p) { return mask(nearPolyline(p, pts, 0.16f)); });
}

PixelImage sound() {
    const std::vector<Vec2> cone{{-0.86f, 0.26f}, {-0.46f, 0.26f},  {0.06f, 0.72f},
                                 {0.06f, -0.72f}, {-0.46f, -0.26f}, {-0.86f, -0.26f}};
    return paint([&](Vec2 p) {
        const float r = std::hypot(p.x - 0.06f, p.y);
        const float ang = std::atan2(p.y, p.x - 0.06f);
        // The arcs are centred on the mouth of the cone, at x = 0.06, and reach about 46 degrees
        // to either side.
        const bool waves = std::fabs(ang) < 0.8f && ((r > 0.3f && r < 0.44f) || (r > 0.6f && r < 0.74f));
        return mask(inPolygon(p, cone) || waves);
    });
}

PixelImage back() {
    const std::vector<Vec2> pts{{0.3f, 0.66f}, {-0.36f, 0}, {0.3f, -0.66f}};
    return paint([&](Vec2 p) { return mask(nearPolyline(p, pts, 0.17f)); });
}

PixelImage home() {
    const std::vector<Vec2> roof{{-0.92f, 0.04f}, {0, 0.86f}, {0.92f, 0.04f}};
    return paint([&](Vec2 p) {
        const bool body = p.x > -0.62f && p.x < 0.62f && p.y > -0.8f && p.y < 0.1f;
        const bool door = p.x > -0.18f && p.x < 0.18f && p.y > -0.8f && p.y < -0.3f;
        return mask(inPolygon(p, roof) || (body && !door));
    });
}

PixelImage coin() {
    const Color rim = Color::rgb(0xd98e1f), face = Color::rgb(0xffc94a), shine = Color::rgb(0xffe9a3);
    const auto pts = starPoints(0.42f, 0.19f);
    return paint([&](Vec2 p) {
        const float r = std::hypot(p.x, p.y);
        // The order of the tests decides the colour: outside, rim, star, then shine or face. The
        // star is therefore never covered by the shine.
        if (r > 0.96f) return Color{1, 1, 1, 0};
        if (r > 0.78f) return rim;
        if (inPolygon(p, pts)) return rim;
        return p.y > 0.35f && r < 0.7f && p.x < 0 ? shine : face;
    });
}

} // namespace

void MainSceneIcons::generate(wn::TextureCache* textures) {
    if (!textures) return;
    // Kept in the data folder's cache after the first run. The recipe names the
    // size and the game's version, so a changed drawing is painted afresh.
    auto make = [&](const char* name, PixelImage (*paintIt)()) {
        textures->generate(
            name, std::string(name) + " " + std::to_string(kSize) + " " + WORDNEST_VERSION + " r1", paintIt);
    };
    // The plain name is the sprite's name from MainSceneIcons; the leading :: picks the painter
    // function of the same name above.
    make(star, ::star);
    make(play, ::play);
    make(replay, ::replay);
    make(lock, ::lock);
    make(check, ::check);
    make(sound, ::sound);
    make(back, ::back);
    make(home, ::home);
    make(coin, ::coin);
}
