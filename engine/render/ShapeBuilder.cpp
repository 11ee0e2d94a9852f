#include "engine/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace wn {

namespace {

constexpr float kHalfFeather = ShapeBuilder::kFeather * 0.5f;

Color withAlphaScaled(Color c, float s) {
    return {c.r, c.g, c.b, c.a * s};
}

float angleOf(Vec2 v) {
    return std::atan2(v.y, v.x);
}
Vec2 dirOf(float a) {
    return {std::cos(a), std::sin(a)};
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

} // namespace

void ShapeBuilder::clear() {
    vertices_.clear();
    indices_.clear();
}

int ShapeBuilder::add(Vec2 p, Color c, Vec2 uv) {
    vertices_.push_back({p, c, uv});
    return int(vertices_.size()) - 1;
}

void ShapeBuilder::tri(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

Color ShapeBuilder::Gradient::at(float y) const {
    if (h <= 0) return top;
    return Color::lerp(top, bottom, clamp01((y - y0) / h));
}

int ShapeBuilder::cornerSegments(float radius) {
    if (radius <= 0.5f) return 1;
    return std::clamp(int(std::ceil(std::sqrt(radius) * 1.6f)), 2, 24);
}

ShapeBuilder::Outline ShapeBuilder::outlineAt(Rect r, float radius, float d) {
    // Offsetting a rounded rectangle by d keeps the corner centres and changes the
    // radius by d; once the radius would go negative the corners are sharp and the
    // centres move in with the edges.
    float rd = std::max(radius + d, 0.0f);
    float l = r.x - d + rd, t = r.y - d + rd;
    float ri = r.x + r.w + d - rd, b = r.y + r.h + d - rd;
    if (ri < l) l = ri = (l + ri) * 0.5f;
    if (b < t) t = b = (t + b) * 0.5f;
    return {l, t, ri, b, rd};
}

Vec2 ShapeBuilder::cornerPoint(const Outline& o, int c, int k, int segments) {
    // The ends of each arc are where it meets the straight edges and the fill's
    // bands. They are written out rather than taken from cos/sin, whose last bits
    // would put them a hair off the band edges and open a crack once snapped.
    const Vec2 centre{c == 0 || c == 3 ? o.l : o.r, c < 2 ? o.t : o.b};
    if (k == 0 || k == segments) {
        switch ((c + (k == 0 ? 0 : 1)) % 4) {
        case 0:
            return {o.left(), centre.y};
        case 1:
            return {centre.x, o.top()};
        case 2:
            return {o.right(), centre.y};
        default:
            return {centre.x, o.bottom()};
        }
    }
    float a = kPi + c * kPi * 0.5f + (kPi * 0.5f) * float(k) / float(segments); // clockwise on screen
    return centre + dirOf(a) * o.radius;
}

void ShapeBuilder::outline(const Outline& o, int segments, std::vector<Vec2>& out) const {
    // Every offset yields the same number of points, so two outlines zip into a ring.
    out.clear();
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= segments; ++k)
            out.push_back(cornerPoint(o, c, k, segments));
}

void ShapeBuilder::roundedFill(Rect r, float radius, float d, int segments, const Gradient& g, float alpha) {
    // A grid of five rectangles plus a fan in each corner, rather than one fan from
    // the middle: thin fan triangles have bounding boxes far bigger than themselves,
    // and a rasteriser walks the whole box. Every piece takes its corners from the
    // same four columns and rows, so neighbours meet vertex to vertex with no
    // T-junctions (which crack once the panel is turned or snapped to pixels).
    const Outline o = outlineAt(r, radius, d);
    const float xs[4] = {o.left(), o.l, o.r, o.right()};
    const float ys[4] = {o.top(), o.t, o.b, o.bottom()};
    if (xs[3] <= xs[0] || ys[3] <= ys[0]) return;
    auto cell = [&](int i, int j) {
        float bx0 = xs[i], bx1 = xs[i + 1], by0 = ys[j], by1 = ys[j + 1];
        if (bx1 - bx0 <= 0 || by1 - by0 <= 0) return;
        Color top = withAlphaScaled(g.at(by0), alpha), bottom = withAlphaScaled(g.at(by1), alpha);
        // The two halves get their own copies of the diagonal's ends, so they do
        // not share two indices (see triangle order in ShapeBuilder.h).
        tri(add({bx0, by0}, top), add({bx1, by0}, top), add({bx1, by1}, bottom));
        tri(add({bx0, by0}, top), add({bx1, by1}, bottom), add({bx0, by1}, bottom));
    };
    cell(1, 0);
    cell(0, 1);
    cell(1, 1);
    cell(2, 1);
    cell(1, 2);
    if (o.radius <= 0) return;
    // The four fans are dealt out a slice from each corner in turn, so that no two
    // triangles in a row share an edge (see triangle order in ShapeBuilder.h).
    int mids[4], firsts[4];
    for (int c = 0; c < 4; ++c) {
        Vec2 centre{c == 0 || c == 3 ? o.l : o.r, c < 2 ? o.t : o.b};
        mids[c] = add(centre, withAlphaScaled(g.at(centre.y), alpha));
        firsts[c] = int(vertices_.size());
        for (int k = 0; k <= segments; ++k) {
            Vec2 p = cornerPoint(o, c, k, segments);
            add(p, withAlphaScaled(g.at(p.y), alpha));
        }
    }
    for (int k = 0; k < segments; ++k)
        for (int c = 0; c < 4; ++c)
            tri(mids[c], firsts[c] + k, firsts[c] + k + 1);
}

void ShapeBuilder::roundedRing(Rect r, float radius, float d0, float d1, int segments, const Gradient& g,
                               float alpha0, float alpha1) {
    outline(outlineAt(r, radius, d0), segments, scratchA_);
    outline(outlineAt(r, radius, d1), segments, scratchB_);
    int n = int(scratchA_.size());
    int first = int(vertices_.size());
    for (int i = 0; i < n; ++i) {
        add(scratchA_[i], withAlphaScaled(g.at(scratchA_[i].y), alpha0));
        add(scratchB_[i], withAlphaScaled(g.at(scratchB_[i].y), alpha1));
    }
    // One half of every quad first, then the other halves, so that no two
    // triangles in a row share an edge (see triangle order in ShapeBuilder.h).
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < n; ++i) {
            int a0 = first + 2 * i, a1 = a0 + 1;
            int b0 = first + 2 * ((i + 1) % n), b1 = b0 + 1;
            if (half == 0)
                tri(a0, a1, b1);
            else
                tri(a0, b1, b0);
        }
}

void ShapeBuilder::panel(const PanelStyle& s) {
    Rect r = s.rect;
    if (r.w <= 0 || r.h <= 0) return;
    float radius = std::clamp(s.cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);

    if (s.shadow && s.shadow->color.a > 0) {
        // A linear fall-off across the blur width reads as a soft drop shadow.
        const PanelShadow& sh = *s.shadow;
        Rect sr{r.x + sh.offset.x, r.y + sh.offset.y, r.w, r.h};
        float half = std::max(sh.blur, kFeather) * 0.5f;
        Gradient g{sh.color, sh.color, 0, 0};
        int seg = cornerSegments(radius + half);
        // The shadow's solid middle lies wholly under an opaque panel when the
        // offset is within half the blur; blending it would be wasted work.
        bool opaque = s.fill.a >= 1 && (!s.bottomFill || s.bottomFill->a >= 1) &&
                      (!s.border || s.border->color.a >= 1 || s.border->width <= 0);
        if (!opaque || sh.offset.length() > half) roundedFill(sr, radius, -half, seg, g, 1);
        roundedRing(sr, radius, -half, half, seg, g, 1, 0);
    }

    Gradient fill{s.fill, s.bottomFill.value_or(s.fill), r.y, r.h};
    int seg = cornerSegments(radius + kHalfFeather);
    if (s.border && s.border->width > 0) {
        // The fill stops under the border's inner rim; the border carries the outer rim.
        const PanelBorder& b = *s.border;
        float w = std::min(b.width, std::min(r.w, r.h) * 0.5f);
        // Each piece starts on the very outline the one inside it stops on. A border
        // thinner than the rim gets a narrower inner rim, so the rims still meet
        // rather than overlap along two different outlines.
        float inner = std::min(-w + kHalfFeather, -kHalfFeather);
        roundedFill(r, radius, inner, seg, fill, 1);
        Gradient bg{b.color, b.color, 0, 0};
        roundedRing(r, radius, -w - kHalfFeather, inner, seg, bg, 0, 1);
        if (inner < -kHalfFeather) roundedRing(r, radius, inner, -kHalfFeather, seg, bg, 1, 1);
        roundedRing(r, radius, -kHalfFeather, kHalfFeather, seg, bg, 1, 0);
    } else {
        roundedFill(r, radius, -kHalfFeather, seg, fill, 1);
        roundedRing(r, radius, -kHalfFeather, kHalfFeather, seg, fill, 1, 0);
    }
}

void ShapeBuilder::arc(Vec2 centre, float angle0, float sweep, float core, float outer, Color c) {
    int steps = std::clamp(int(std::ceil(std::fabs(sweep) * outer / 3.0f)), 2, 32);
    int mid = add(centre, c);
    Color clear = c.withAlpha(0);
    int prevCore = -1, prevOuter = -1;
    for (int k = 0; k <= steps; ++k) {
        Vec2 d = dirOf(angle0 + sweep * float(k) / float(steps));
        int vc = add(centre + d * core, c);
        int vo = add(centre + d * outer, clear);
        if (k > 0) {
            if (core > 0) tri(mid, prevCore, vc);
            tri(prevCore, prevOuter, vo);
            tri(prevCore, vo, vc);
        }
        prevCore = vc;
        prevOuter = vo;
    }
}

void ShapeBuilder::polyline(std::span<const Vec2> input, float width, std::span<const Color> colours) {
    if (input.empty() || colours.empty() || width <= 0) return;
    auto colourAt = [&](size_t i) {
        return colours.size() == 1 ? colours[0] : colours[std::min(i, colours.size() - 1)];
    };

    // Drop repeated points (a finger resting on a letter); they have no direction.
    std::vector<Vec2>& pts = scratchA_;
    std::vector<Color> cols;
    pts.clear();
    for (size_t i = 0; i < input.size(); ++i) {
        if (!pts.empty() && (input[i] - pts.back()).lengthSq() < 1e-4f) continue;
        pts.push_back(input[i]);
        cols.push_back(colourAt(i));
    }

    // Lines thinner than the rim fade out instead of shrinking below a pixel.
    float hw = width * 0.5f;
    float alphaScale = std::min(1.0f, width / kFeather);
    if (hw < kHalfFeather) hw = kHalfFeather;
    for (Color& c : cols)
        c.a *= alphaScale;
    float core = hw - kHalfFeather, outer = hw + kHalfFeather;

    size_t n = pts.size();
    if (n == 1) {
        arc(pts[0], 0, 2 * kPi, core, outer, cols[0]);
        return;
    }

    std::vector<Vec2> dirs(n - 1), normals(n - 1);
    std::vector<float> lens(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec2 d = pts[i + 1] - pts[i];
        lens[i] = d.length();
        dirs[i] = d / lens[i];
        normals[i] = {-dirs[i].y, dirs[i].x};
    }

    // Offset point of point i on side s at distance o, for segment seg. The inner
    // side of a bend meets at the mitre point so the two segments do not overlap
    // (overlaps would show as darker spots on translucent trails); the outer side
    // keeps each segment's own normal and an arc fills the wedge between them.
    auto offsetPoint = [&](size_t i, float s, float o, size_t seg) -> Vec2 {
        if (i == 0 || i == n - 1) return pts[i] + normals[seg] * (s * o);
        Vec2 n0 = normals[i - 1], n1 = normals[i];
        float turn = cross(dirs[i - 1], dirs[i]);
        float innerSide = turn > 0 ? 1.0f : -1.0f;
        bool straight = std::fabs(turn) < 1e-4f && Vec2::dot(dirs[i - 1], dirs[i]) > 0;
        if (straight || s == innerSide) {
            Vec2 m = (n0 + n1).normalized();
            if (m.lengthSq() < 0.5f) return pts[i] + normals[seg] * (s * o); // a full turn-back
            float len = o / std::max(Vec2::dot(m, n0), 0.15f);
            float limit = std::sqrt(o * o + std::pow(std::min(lens[i - 1], lens[i]), 2.0f));
            return pts[i] + m * (s * std::min(len, limit));
        }
        return pts[i] + normals[seg] * (s * o);
    };

    const float offsets[4] = {-outer, -core, core, outer};
    const float alphas[4] = {0, 1, 1, 0};
    for (size_t seg = 0; seg + 1 < n; ++seg) {
        int start[4], end[4];
        for (int k = 0; k < 4; ++k) {
            float s = offsets[k] < 0 ? -1.0f : 1.0f;
            float o = std::fabs(offsets[k]);
            start[k] = add(offsetPoint(seg, s, o, seg), withAlphaScaled(cols[seg], alphas[k]));
            end[k] = add(offsetPoint(seg + 1, s, o, seg), withAlphaScaled(cols[seg + 1], alphas[k]));
        }
        for (int k = 0; k < 3; ++k) {
            tri(start[k], start[k + 1], end[k + 1]);
            tri(start[k], end[k + 1], end[k]);
        }
    }

    for (size_t i = 1; i + 1 < n; ++i) {
        float turn = cross(dirs[i - 1], dirs[i]);
        if (std::fabs(turn) < 1e-4f && Vec2::dot(dirs[i - 1], dirs[i]) > 0) continue;
        float outerSide = turn > 0 ? -1.0f : 1.0f;
        Vec2 a = normals[i - 1] * outerSide, b = normals[i] * outerSide;
        Vec2 innerCore = offsetPoint(i, -outerSide, core, i);
        // Close the gap between the two segment ends and the arc with two triangles
        // around the point itself.
        int p = add(pts[i], cols[i]);
        int m = add(innerCore, cols[i]);
        int va = add(pts[i] + a * core, cols[i]);
        int vb = add(pts[i] + b * core, cols[i]);
        tri(p, m, va);
        tri(p, vb, m);
        float sweep = std::atan2(cross(a, b), Vec2::dot(a, b));
        arc(pts[i], angleOf(a), sweep, core, outer, cols[i]);
    }

    arc(pts[0], angleOf(normals[0]), kPi, core, outer, cols[0]);
    arc(pts[n - 1], angleOf(normals[n - 2]), -kPi, core, outer, cols[n - 1]);
}

void ShapeBuilder::quad(const Quad& dst, Rect uv, Color tint) {
    int first = int(vertices_.size());
    add(dst.corners[0], tint, {uv.x, uv.y});
    add(dst.corners[1], tint, {uv.x + uv.w, uv.y});
    add(dst.corners[2], tint, {uv.x + uv.w, uv.y + uv.h});
    add(dst.corners[3], tint, {uv.x, uv.y + uv.h});
    tri(first, first + 1, first + 2);
    tri(first, first + 2, first + 3);
}

void ShapeBuilder::filledQuad(const Quad& dst, Rect uv, const ImageFill& fill, Color tint) {
    float amount = clamp01(fill.amount);
    if (amount <= 0) return;
    auto vertexAt = [&](float u, float v) {
        return add(dst.at(u, v), tint, {uv.x + u * uv.w, uv.y + v * uv.h});
    };
    auto box = [&](float u0, float v0, float u1, float v1) {
        int a = vertexAt(u0, v0), b = vertexAt(u1, v0), c = vertexAt(u1, v1), d = vertexAt(u0, v1);
        tri(a, b, c);
        tri(a, c, d);
    };
    switch (fill.method) {
    case FillMethod::Horizontal:
        if (fill.origin == FillOrigin::Right)
            box(1 - amount, 0, 1, 1);
        else
            box(0, 0, amount, 1);
        return;
    case FillMethod::Vertical:
        if (fill.origin == FillOrigin::Top)
            box(0, 0, 1, amount);
        else
            box(0, 1 - amount, 1, 1);
        return;
    case FillMethod::Radial360:
        break;
    }

    // Sweep from the centre towards the origin edge. In y-down coordinates a
    // growing angle turns clockwise on screen.
    float start = 0;
    switch (fill.origin) {
    case FillOrigin::Right:
        start = 0;
        break;
    case FillOrigin::Bottom:
        start = kPi * 0.5f;
        break;
    case FillOrigin::Left:
        start = kPi;
        break;
    case FillOrigin::Top:
        start = -kPi * 0.5f;
        break;
    }
    float sweep = amount * 2 * kPi * (fill.clockwise ? 1.0f : -1.0f);
    auto edgePoint = [](float a) {
        Vec2 d = dirOf(a);
        float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{0.5f + d.x * t, 0.5f + d.y * t};
    };
    std::vector<Vec2>& ring = scratchB_;
    ring.clear();
    ring.push_back(edgePoint(start));
    // Square corners lie at odd multiples of 45 degrees; every one crossed is a vertex.
    float step = kPi * 0.5f;
    float firstCorner = std::floor((start - kPi * 0.25f) / step) * step + kPi * 0.25f;
    if (sweep > 0) {
        for (float c = firstCorner + step; c < start + sweep - 1e-5f; c += step)
            if (c > start + 1e-5f) ring.push_back(edgePoint(c));
    } else {
        for (float c = firstCorner + step; c > start + sweep + 1e-5f; c -= step)
            if (c < start - 1e-5f) ring.push_back(edgePoint(c));
    }
    ring.push_back(edgePoint(start + sweep));
    int centre = vertexAt(0.5f, 0.5f);
    int prev = -1;
    for (Vec2 p : ring) {
        int v = vertexAt(p.x, p.y);
        if (prev >= 0) tri(centre, prev, v);
        prev = v;
    }
}

} // namespace wn
