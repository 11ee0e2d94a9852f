/*
 * Draws the story's pictures in code and hands them to the texture cache under string keys. A
 * picture is a function from a point to a colour, built from the box, disc and line tests, and
 * paint samples it into pixels. The public functions give the cache a generator that holds copies
 * of its inputs, and return the key. With a null cache they still return the key, but nothing is
 * drawn.
 */
#include "game/scenes/StoryPictures.h"

#include "engine/math/Math.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TextureCache.h"
#include "game/story/LocationData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using wn::Color;
using wn::PixelImage;
using wn::Vec2;

namespace {

// Coverage by 3 x 3 samples of "colour at a point" over [-1, 1] (y up).
PixelImage paint(int size, const std::function<Color(Vec2)>& at) {
    // Colour is averaged with alpha as the weight, and alpha is averaged plainly, so transparent
    // samples don't tint an edge. If 4 of the 9 samples are opaque gold, the pixel is pure gold
    // with alpha 4/9, stored as 113.
    PixelImage img(size, size);
    constexpr int n = 3;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of a 3 x 3 grid inside the pixel. At size 96 the
                    // first one is at about (-0.9965, 0.9965): row 0 is the top of the image, so y
                    // is flipped.
                    Vec2 p{(float(x) + (float(sx) + 0.5f) / n) / float(size) * 2 - 1,
                           1 - (float(y) + (float(sy) + 0.5f) / n) / float(size) * 2};
                    Color c = at(p);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* px = img.at(x, y);
            // A pixel with no coverage has no average colour; it becomes white with alpha 0
            // instead of dividing by zero.
            px[0] = uint8_t(std::lround(a > 0 ? r / a * 255 : 255));
            px[1] = uint8_t(std::lround(a > 0 ? g / a * 255 : 255));
            px[2] = uint8_t(std::lround(a > 0 ? b / a * 255 : 255));
            px[3] = uint8_t(std::lround(a / (n * n) * 255));
        }
    return img;
}

// The corners are round because the point is measured against the box shrunk by r on each side,
// and may lie at most r away from it. The exact corner gives dx = dy = r and falls outside. If r
// is more than half the width, the box comes out shorter than asked, so thin stems pass a small r
// such as 0.02.
bool box(Vec2 p, float x0, float y0, float x1, float y1, float r = 0.06f) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    float dx = std::max(std::fabs(p.x - cx) - (hx - r), 0.0f),
          dy = std::max(std::fabs(p.y - cy) - (hy - r), 0.0f);
    return dx * dx + dy * dy <= r * r;
}

// An ellipse with its edge included; rx and ry are radii and must not be zero.
bool disc(Vec2 p, float cx, float cy, float rx, float ry) {
    float dx = (p.x - cx) / rx, dy = (p.y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// t is the nearest place on the segment, clamped to its ends, which gives the stroke round caps. w
// is half the stroke's thickness. The 1e-6 floor turns a segment of no length into a dot instead
// of 0/0.
bool line(Vec2 p, Vec2 a, Vec2 b, float w) {
    Vec2 ab = b - a, ap = p - a;
    float t =
        std::clamp((ap.x * ab.x + ap.y * ab.y) / std::max(1e-6f, ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return std::hypot(ap.x - ab.x * t, ap.y - ab.y * t) <= w;
}

// Each icon is a few rounded boxes, discs and strokes, white on nothing.
bool iconShape(const std::string& n, Vec2 p) {
    // The broom head slants: its centre moves from x -0.3 at the top to 0 at the bottom while its
    // half-width grows from 0.41 to 0.56. The fmod cuts the bristles, leaving a gap for the first
    // quarter of each period of 2/9 in x: 0.25 gives 0.25, a gap, and 0.3 gives 0.7, a bristle.
    if (n == "broom")
        return line(p, {0.55f, 0.85f}, {-0.1f, -0.1f}, 0.07f) ||
               (p.y < -0.05f && p.y > -0.8f &&
                std::fabs(p.x + 0.3f + (p.y + 0.05f) * 0.4f) < 0.4f + (-p.y) * 0.2f &&
                std::fmod(std::fabs(p.x * 9), 2.0f) > 0.5f);
    if (n == "sofa")
        return box(p, -0.8f, -0.35f, 0.8f, 0.1f) || box(p, -0.65f, 0.0f, 0.65f, 0.5f) ||
               box(p, -0.95f, -0.35f, -0.65f, 0.25f) || box(p, 0.65f, -0.35f, 0.95f, 0.25f) ||
               box(p, -0.75f, -0.6f, -0.6f, -0.3f) || box(p, 0.6f, -0.6f, 0.75f, -0.3f);
    if (n == "armchair" || n == "chair")
        return box(p, -0.45f, -0.3f, 0.45f, 0.05f) || box(p, -0.45f, 0.0f, 0.45f, 0.75f) ||
               box(p, -0.65f, -0.3f, -0.4f, 0.25f) || box(p, 0.4f, -0.3f, 0.65f, 0.25f) ||
               box(p, -0.55f, -0.7f, -0.42f, -0.25f) || box(p, 0.42f, -0.7f, 0.55f, -0.25f);
    if (n == "table" || n == "bench")
        return box(p, -0.85f, 0.05f, 0.85f, 0.25f) || box(p, -0.7f, -0.65f, -0.55f, 0.1f) ||
               box(p, 0.55f, -0.65f, 0.7f, 0.1f);
    // A box minus a smaller box leaves a frame. The middle bar lies inside the hole, so it has to
    // be added after the cut.
    if (n == "rug" || n == "towel")
        return (box(p, -0.85f, -0.5f, 0.85f, 0.5f, 0.15f) && !box(p, -0.6f, -0.28f, 0.6f, 0.28f, 0.08f)) ||
               box(p, -0.4f, -0.1f, 0.4f, 0.1f);
    // The shade widens downwards, from a half-width of 0.25 at y 0.75 to 0.52 at y 0.15.
    if (n == "lamp")
        return (p.y > 0.15f && p.y < 0.75f && std::fabs(p.x) < 0.25f + (0.75f - p.y) * 0.45f) ||
               box(p, -0.05f, -0.65f, 0.05f, 0.2f, 0.02f) || box(p, -0.35f, -0.8f, 0.35f, -0.62f);
    if (n == "chandelier")
        return box(p, -0.03f, 0.3f, 0.03f, 0.95f, 0.02f) || line(p, {-0.7f, 0.05f}, {0.7f, 0.05f}, 0.06f) ||
               disc(p, -0.7f, -0.2f, 0.16f, 0.22f) || disc(p, 0, -0.25f, 0.16f, 0.22f) ||
               disc(p, 0.7f, -0.2f, 0.16f, 0.22f) || line(p, {0, 0.3f}, {-0.7f, 0.05f}, 0.04f) ||
               line(p, {0, 0.3f}, {0.7f, 0.05f}, 0.04f);
    // Three compartments are cut from the body, then two small boxes are put back into the upper
    // two. Moving them inside the negated group would make them vanish.
    if (n == "shelf" || n == "wardrobe")
        return (box(p, -0.65f, -0.85f, 0.65f, 0.85f) &&
                !(box(p, -0.52f, 0.25f, 0.52f, 0.72f) || box(p, -0.52f, -0.3f, 0.52f, 0.12f) ||
                  box(p, -0.52f, -0.72f, 0.52f, -0.43f))) ||
               box(p, -0.4f, 0.25f, -0.25f, 0.62f, 0.02f) || box(p, 0.1f, -0.3f, 0.3f, 0.0f, 0.02f);
    // The pot narrows from a half-width of 0.35 at its rim to about 0.25 at its base.
    if (n == "plant" || n == "flowers")
        return (p.y < -0.2f && p.y > -0.85f && std::fabs(p.x) < 0.35f - (-0.2f - p.y) * 0.15f) ||
               disc(p, 0, 0.35f, 0.3f, 0.45f) || disc(p, -0.4f, 0.1f, 0.25f, 0.3f) ||
               disc(p, 0.4f, 0.15f, 0.25f, 0.3f);
    if (n == "tv")
        return (box(p, -0.85f, -0.35f, 0.85f, 0.65f) && !box(p, -0.72f, -0.22f, 0.72f, 0.52f)) ||
               box(p, -0.1f, -0.6f, 0.1f, -0.3f, 0.02f) || box(p, -0.45f, -0.72f, 0.45f, -0.58f);
    // The gap between the two halves widens from 0.2 on each side at the top to about 0.39 at the
    // bottom.
    if (n == "curtains")
        return box(p, -0.9f, 0.72f, 0.9f, 0.85f) ||
               (p.y < 0.75f && p.y > -0.85f && std::fabs(p.x) > 0.2f + (0.75f - p.y) * 0.12f &&
                std::fabs(p.x) < 0.85f);
    // Inside the frame, a peak at (-0.1, 0.3) falls off on both sides and is clipped to the
    // opening by the second box; the small disc stands to its upper right.
    if (n == "frame" || n == "mirror")
        return (box(p, -0.7f, -0.6f, 0.7f, 0.6f) && !box(p, -0.55f, -0.45f, 0.55f, 0.45f)) ||
               (p.y < 0.0f - std::fabs(p.x + 0.1f) * 0.8f + 0.3f && box(p, -0.55f, -0.45f, 0.55f, 0.45f)) ||
               disc(p, 0.3f, 0.22f, 0.1f, 0.1f);
    if (n == "fireplace" || n == "grill" || n == "oven")
        return (box(p, -0.8f, -0.8f, 0.8f, 0.45f) && !box(p, -0.5f, -0.8f, 0.5f, 0.05f)) ||
               box(p, -0.95f, 0.45f, 0.95f, 0.62f) ||
               (disc(p, 0, -0.45f, 0.28f, 0.4f) && p.y < -0.2f + (0.28f - std::fabs(p.x)) * 1.2f);
    if (n == "bed")
        return box(p, -0.9f, -0.35f, 0.9f, 0.05f) || box(p, -0.9f, -0.35f, -0.75f, 0.55f) ||
               box(p, -0.7f, 0.0f, -0.3f, 0.25f) || box(p, -0.9f, -0.6f, -0.78f, -0.3f) ||
               box(p, 0.78f, -0.6f, 0.9f, -0.3f);
    // The strip above the basin starts at y 0.25, and its upper edge ripples between 0.30 and 0.42
    // with the sine.
    if (n == "pool" || n == "fountain" || n == "sink")
        return (box(p, -0.85f, -0.55f, 0.85f, 0.15f, 0.2f) && !box(p, -0.7f, -0.42f, 0.7f, 0.02f, 0.12f)) ||
               (p.y > 0.25f && p.y < 0.42f && std::fabs(std::sin(p.x * 7)) * 0.12f + 0.25f > p.y - 0.05f) ||
               line(p, {0.45f, 0.15f}, {0.45f, 0.75f}, 0.05f) ||
               line(p, {0.45f, 0.75f}, {0.7f, 0.75f}, 0.05f);
    // Only the part of the ellipse above its centre is kept, which gives a flat-bottomed canopy.
    if (n == "umbrella")
        return (disc(p, 0, 0.2f, 0.9f, 0.6f) && p.y > 0.2f) || box(p, -0.04f, -0.85f, 0.04f, 0.3f, 0.02f);
    if (n == "lounger")
        return line(p, {-0.85f, -0.2f}, {0.35f, -0.2f}, 0.09f) ||
               line(p, {0.35f, -0.2f}, {0.8f, 0.45f}, 0.09f) ||
               line(p, {-0.7f, -0.2f}, {-0.7f, -0.6f}, 0.05f) || line(p, {0.3f, -0.2f}, {0.3f, -0.6f}, 0.05f);
    if (n == "fridge")
        return box(p, -0.5f, -0.9f, 0.5f, 0.9f, 0.12f) && !box(p, -0.4f, 0.15f, 0.4f, 0.22f, 0.01f);
    // A name without a drawing gets a plain disc, so an unknown icon still shows something.
    return disc(p, 0, 0, 0.7f, 0.7f);
}

} // namespace

namespace StoryPictures {

std::string icon(wn::TextureCache* textures, const std::string& name) {
    std::string key = "story_icon_" + name;
    if (textures)
        textures->generate(key, [name] {
            // The references captured here are enough, because paint calls the function only
            // before it returns.
            return paint(96, [&](Vec2 p) { return iconShape(name, p) ? Color::white() : Color{1, 1, 1, 0}; });
        });
    return key;
}

std::string key(wn::TextureCache* textures) {
    const std::string k = "story_key";
    if (textures)
        textures->generate(k, [] {
            const Color gold = Color::rgb(0xffc94a), dark = Color::rgb(0xd9903a);
            return paint(96, [&](Vec2 p) {
                bool ring = disc(p, -0.45f, 0.3f, 0.42f, 0.42f) && !disc(p, -0.45f, 0.3f, 0.18f, 0.18f);
                bool shaft = line(p, {-0.2f, 0.05f}, {0.7f, -0.7f}, 0.1f);
                bool teeth = line(p, {0.45f, -0.5f}, {0.62f, -0.33f}, 0.08f) ||
                             line(p, {0.62f, -0.65f}, {0.8f, -0.48f}, 0.08f);
                // The parts share one shading: points above the line y = 0.3 - 0.2x are plain
                // gold, the rest are mixed 60% towards the dark tone.
                if (ring || shaft || teeth)
                    return p.y > 0.3f - p.x * 0.2f ? gold : Color::lerp(gold, dark, 0.6f);
                return Color{1, 1, 1, 0};
            });
        });
    return k;
}

std::string portrait(wn::TextureCache* textures, const std::string& id, const SpeakerFace& f) {
    // The key holds only the id and the hair style, so the colours and glasses of one id have to
    // stay the same for a given style.
    std::string key = "story_face_" + id + "_" + f.hair_style;
    if (!textures) return key;
    textures->generate(key, [f] {
        return paint(160, [&](Vec2 p) -> Color {
            const bool cat = f.hair_style == "cat";
            Color none{1, 1, 1, 0};
            // Back to front: hair behind, shoulders, head, features, hair in front.
            Color out = none;
            // Layers replace each other and don't blend: the last one that covers the point
            // decides its colour. The order of the calls is therefore the drawing order.
            auto over = [&](bool in, Color c) {
                if (in) out = c;
            };
            over(f.hair_style == "long" && box(p, -0.58f, -0.45f, 0.58f, 0.55f, 0.3f), f.hair);
            over(f.hair_style == "bun" && disc(p, 0, 0.78f, 0.24f, 0.2f), f.hair);
            // The ellipse is centred below the picture, so only its top, from y -0.6 down, is seen
            // as shoulders. A cat has fur here, in its skin colour.
            over(disc(p, 0, -1.2f, 0.85f, 0.6f), cat ? f.skin : f.shirt);
            if (cat) {
                // The ears come before the head, which then covers their lower ends.
                over(line(p, {-0.5f, 0.35f}, {-0.42f, 0.78f}, 0.16f) ||
                         line(p, {0.5f, 0.35f}, {0.42f, 0.78f}, 0.16f),
                     f.skin);
                over(disc(p, -0.43f, 0.62f, 0.07f, 0.12f) || disc(p, 0.43f, 0.62f, 0.07f, 0.12f), f.cheeks);
            }
            over(disc(p, 0, 0.1f, 0.52f, 0.58f), f.skin);
            if (cat) over(disc(p, 0, -0.18f, 0.28f, 0.2f), f.cheeks);
            // On a cat the cheek spots take the shirt colour, which its shoulders leave unused.
            over(disc(p, -0.3f, -0.08f, 0.11f, 0.07f) || disc(p, 0.3f, -0.08f, 0.11f, 0.07f),
                 cat ? f.shirt : f.cheeks.withAlpha(0.8f));
            over(disc(p, -0.19f, 0.12f, 0.06f, 0.085f) || disc(p, 0.19f, 0.12f, 0.06f, 0.085f), f.eyes);
            // Both glints are shifted by the same (0.02, 0.03) from their eye's centre, so the
            // light seems to come from one side.
            over(disc(p, -0.17f, 0.15f, 0.02f, 0.025f) || disc(p, 0.21f, 0.15f, 0.02f, 0.025f),
                 Color::white());
            // A smile: the lower half of a thin ring.
            float r = std::hypot(p.x / 1.2f, p.y + 0.12f);
            // At x = 0 the mouth runs from y -0.27 down to -0.32; the x limit trims the ends of
            // the curve.
            over(p.y < -0.14f && r > 0.15f && r < 0.2f && std::fabs(p.x) < 0.2f, Color::rgb(0x7a3a34));
            if (f.glasses) {
                // The rings are centred on the eyes. The bridge reaches 0.06 to each side, just
                // past the rings' inner edges at 0.045, so no gap shows.
                float l = std::hypot(p.x + 0.19f, p.y - 0.12f), rr = std::hypot(p.x - 0.19f, p.y - 0.12f);
                over((l > 0.11f && l < 0.145f) || (rr > 0.11f && rr < 0.145f) ||
                         (std::fabs(p.y - 0.14f) < 0.02f && std::fabs(p.x) < 0.06f),
                     Color::rgb(0x3a2e3f));
            }
            // The front hair is a cap cut off by a hairline that rises slightly towards the sides.
            // Styles not named here or below get no front hair.
            if (f.hair_style == "bun" || f.hair_style == "long" || f.hair_style == "short")
                over(disc(p, 0, 0.42f, 0.56f, 0.3f) && p.y > 0.3f + std::fabs(p.x) * 0.1f, f.hair);
            if (f.hair_style == "curly")
                for (int i = 0; i < 7; ++i) {
                    // Seven overlapping discs on an arc from 18 to 162 degrees, 24 apart; the
                    // middle one, i = 3, sits at about (0, 0.62).
                    float a = 3.1416f * (0.1f + 0.8f * float(i) / 6);
                    over(disc(p, std::cos(a) * 0.45f, 0.3f + std::sin(a) * 0.32f, 0.19f, 0.19f), f.hair);
                }
            return out;
        });
    });
    return key;
}

} // namespace StoryPictures
