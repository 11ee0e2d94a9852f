// Panels are stitched from rectangles, corner fans and rim rings. Where two
// pieces meet they must use exactly the same vertices, and no two triangles in a
// row may pass for the halves of a rectangle with SDL's software back-end, or
// one-pixel cracks let the background show through. Each panel is drawn on its
// own over a contrasting background and every pixel well inside the rim must be
// the fill (or border) colour.
#include "PixelTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/render/ShapeBuilder.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace wn {
namespace {

using test::near;

constexpr int kSize = 128;
// Pixels nearer the true edge than this are rim (feathered, or moved by the
// rasteriser's whole-pixel vertices) and are not checked.
constexpr float kMargin = 2.0f;
const Color kBackdrop{0, 0, 0, 1};
const Color kFill{0.95f, 0.85f, 0.2f, 1};
const Color kFillBottom{0.3f, 0.75f, 0.95f, 1};
const Color kBorder{0.8f, 0.1f, 0.6f, 1};

// Signed distance from p to a rounded rectangle, negative inside.
float roundedRectDistance(Vec2 p, Rect r, float radius) {
    Vec2 c = r.center();
    float qx = std::fabs(p.x - c.x) - (r.w * 0.5f - radius);
    float qy = std::fabs(p.y - c.y) - (r.h * 0.5f - radius);
    float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.length();
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct SeamPanel {
    PanelStyle style;
    float rotationDeg = 0; // clockwise on screen about the rectangle's centre
};

struct SeamCase {
    const char* name;
    std::function<SeamPanel(int)> make;
};

// Describes the first pixel that is off, or returns an empty string.
std::string firstCrack(Renderer& r, const SeamPanel& p) {
    const PanelStyle& s = p.style;
    float radius = std::clamp(s.cornerRadius, 0.0f, std::min(s.rect.w, s.rect.h) * 0.5f);
    float border = s.border ? std::min(s.border->width, std::min(s.rect.w, s.rect.h) * 0.5f) : 0;
    Vec2 pivot = s.rect.center();
    float c = std::cos(p.rotationDeg * kDegToRad), sn = std::sin(p.rotationDeg * kDegToRad);
    std::vector<uint8_t> px = r.readPixels();
    if (px.empty()) return "no pixels read back";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Back into the panel's own unrotated frame.
            Vec2 d = Vec2{x + 0.5f, y + 0.5f} - pivot;
            Vec2 local = pivot + Vec2{d.x * c + d.y * sn, -d.x * sn + d.y * c};
            float dist = roundedRectDistance(local, s.rect, radius);
            Color want;
            if (dist < -(border + kMargin)) {
                float t = clamp01((local.y - s.rect.y) / s.rect.h);
                want = s.bottomFill ? Color::lerp(s.fill, *s.bottomFill, t) : s.fill;
            } else if (border > 2 * kMargin && dist > -(border - kMargin) && dist < -kMargin) {
                want = s.border->color;
            } else {
                continue;
            }
            const uint8_t* q = &px[size_t(y * kSize + x) * 4];
            Color got{q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f};
            // Gradients are interpolated per triangle, so allow them a little more.
            auto ok = near(got, want, s.bottomFill ? 0.06f : 0.04f);
            if (!ok) {
                std::ostringstream out;
                out << "pixel " << x << "," << y << " (" << dist << "px from the edge): " << ok.message();
                return out.str();
            }
        }
    return {};
}

void draw(Renderer& r, const SeamPanel& p) {
    if (p.rotationDeg == 0) {
        r.drawRoundedRect(p.style);
        return;
    }
    // Rotated panels reach the renderer as transformed triangles, the way the UI
    // batch hands them over.
    ShapeBuilder shapes;
    shapes.panel(p.style);
    Vec2 pivot = p.style.rect.center();
    float c = std::cos(p.rotationDeg * kDegToRad), s = std::sin(p.rotationDeg * kDegToRad);
    std::vector<Vertex> vs = shapes.vertices();
    for (Vertex& v : vs) {
        Vec2 d = v.position - pivot;
        v.position = pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
    r.drawTriangles(vs, shapes.indices());
}

void PrintTo(const SeamCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelSeamTest : public ::testing::TestWithParam<SeamCase> {};

TEST_P(PanelSeamTest, InteriorHasNoCracks) {
    log::setEchoToStderr(false);
    auto r = test::makeRenderer(kSize, kSize);
    ASSERT_NE(r, nullptr);
    for (int k = 0; k < 40; ++k) {
        SeamPanel p = GetParam().make(k);
        r->beginFrame(kBackdrop);
        draw(*r, p);
        std::string crack = firstCrack(*r, p);
        const Rect& q = p.style.rect;
        EXPECT_EQ(crack, "") << "panel " << k << " {" << q.x << ", " << q.y << ", " << q.w << ", " << q.h
                             << "} radius " << p.style.cornerRadius << " turned " << p.rotationDeg;
    }
}

PanelStyle flat(Rect r, float radius) {
    PanelStyle s;
    s.rect = r;
    s.cornerRadius = radius;
    s.fill = kFill;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelSeamTest,
    ::testing::Values(
        SeamCase{"FractionalWidths",
                 [](int k) {
                     return SeamPanel{flat(
                         {6.3f + 0.37f * k, 9.1f + 0.23f * k, 30.17f + 1.61f * k, 44.6f + 0.9f * k}, 10)};
                 }},
        SeamCase{"FractionalRadii",
                 [](int k) {
                     return SeamPanel{
                         flat({float(4 + k % 7), float(6 + k % 5), float(60 + k), float(36 + k / 2)},
                              1.15f + 0.83f * k)};
                 }},
        SeamCase{"PillsAndCircles",
                 [](int k) {
                     // Radius at or past half the height: the side bands vanish.
                     float h = 20.3f + 1.7f * k;
                     return SeamPanel{flat({5.4f + 0.11f * k, 7.7f, h + 0.6f * float(k % 9) * 4.1f, h},
                                           h * (0.5f + 0.05f * float(k % 3)))};
                 }},
        SeamCase{"Bordered",
                 [](int k) {
                     PanelStyle s =
                         flat({5.6f + 0.29f * k, 4.45f + 0.31f * k, 50.3f + 1.13f * k, 40.7f + 0.77f * k},
                              2.4f + 0.71f * k);
                     s.border = PanelBorder{kBorder, 1.3f + 0.37f * float(k % 13)};
                     return SeamPanel{s};
                 }},
        SeamCase{"Gradient",
                 [](int k) {
                     PanelStyle s =
                         flat({8.2f + 0.41f * k, 6.35f + 0.17f * k, 40.9f + 1.37f * k, 50.1f + 0.53f * k},
                              3.3f + 0.47f * k);
                     s.bottomFill = kFillBottom;
                     return SeamPanel{s};
                 }},
        SeamCase{"Shadowed",
                 [](int k) {
                     // The shadow's middle is left out under an opaque panel when the offset is small.
                     PanelStyle s =
                         flat({10.3f + 0.21f * k, 8.6f + 0.13f * k, 50.45f + 0.9f * k, 36.2f + 0.7f * k},
                              6.6f + 0.3f * k);
                     s.shadow =
                         PanelShadow{{0.3f * float(k % 5), 1.7f * float(k % 7)}, 8.5f, Color{1, 1, 1, 0.6f}};
                     return SeamPanel{s};
                 }},
        SeamCase{"Rotated",
                 [](int k) {
                     PanelStyle s =
                         flat({24.3f + 0.13f * k, 30.6f + 0.07f * k, 70.45f + 0.3f * k, 50.2f + 0.2f * k},
                              5.5f + 0.45f * k);
                     if (k % 3 == 0) s.border = PanelBorder{kBorder, 5.4f};
                     return SeamPanel{s, 3.0f + 8.7f * k};
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wn
