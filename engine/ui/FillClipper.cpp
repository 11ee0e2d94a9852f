#include "engine/ui/FillClipper.h"

#include <array>

namespace wn {

namespace {

Vertex lerpVertex(const Vertex& a, const Vertex& b, float t) {
    return {Vec2::lerp(a.position, b.position, t), Color::lerp(a.color, b.color, t),
            Vec2::lerp(a.uv, b.uv, t)};
}

// The direction a sweep starts in, in the y-down frame.
float startAngle(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Top:
        return -kPi * 0.5f;
    case FillOrigin::Right:
        return 0;
    case FillOrigin::Bottom:
        return kPi * 0.5f;
    case FillOrigin::Left:
        return kPi;
    }
    return 0;
}

} // namespace

void FillClipper::clipTriangle(const Vertex tri[3], std::span<const HalfPlane> planes,
                               std::vector<Vertex>& out, std::vector<int>& outIndices) {
    // Sutherland-Hodgman against each plane; a triangle cut by a few planes stays small.
    std::vector<Vertex> poly(tri, tri + 3), next;
    for (const HalfPlane& hp : planes) {
        next.clear();
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const Vertex& a = poly[i];
            const Vertex& b = poly[(i + 1) % n];
            float da = Vec2::dot(hp.n, a.position) + hp.k;
            float db = Vec2::dot(hp.n, b.position) + hp.k;
            if (da >= 0) next.push_back(a);
            if ((da >= 0) != (db >= 0)) next.push_back(lerpVertex(a, b, da / (da - db)));
        }
        poly.swap(next);
        if (poly.size() < 3) return;
    }
    const int base = int(out.size());
    out.insert(out.end(), poly.begin(), poly.end());
    for (int i = 1; i + 1 < int(poly.size()); ++i) {
        outIndices.push_back(base);
        outIndices.push_back(base + i);
        outIndices.push_back(base + i + 1);
    }
}

void FillClipper::apply(const ImageFill& fill, Rect r, std::span<const Vertex> vs, std::span<const int> is,
                        std::vector<Vertex>& out, std::vector<int>& outIndices) {
    const float amount = clamp01(fill.amount);
    if (amount <= 0) return;
    auto forEachTriangle = [&](auto&& f) {
        Vertex t[3];
        if (is.empty()) {
            for (size_t i = 0; i + 2 < vs.size(); i += 3) {
                t[0] = vs[i], t[1] = vs[i + 1], t[2] = vs[i + 2];
                f(t);
            }
        } else {
            for (size_t i = 0; i + 2 < is.size(); i += 3) {
                t[0] = vs[size_t(is[i])], t[1] = vs[size_t(is[i + 1])], t[2] = vs[size_t(is[i + 2])];
                f(t);
            }
        }
    };
    if (amount >= 1) {
        forEachTriangle([&](const Vertex* t) { clipTriangle(t, {}, out, outIndices); });
        return;
    }

    if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
        HalfPlane hp;
        if (fill.method == FillMethod::Horizontal) {
            if (fill.origin == FillOrigin::Right)
                hp = {{1, 0}, -(r.x + r.w * (1 - amount))}; // x >= right - a * w
            else
                hp = {{-1, 0}, r.x + r.w * amount}; // x <= left + a * w
        } else {
            if (fill.origin == FillOrigin::Top)
                hp = {{0, -1}, r.y + r.h * amount}; // y <= top + a * h (y down)
            else
                hp = {{0, 1}, -(r.y + r.h * (1 - amount))}; // y >= bottom - a * h
        }
        forEachTriangle([&](const Vertex* t) { clipTriangle(t, std::span(&hp, 1), out, outIndices); });
        return;
    }

    // Radial: the sweep is cut into pieces of at most half a turn, each the meet
    // of two half-planes through the centre. Angles grow clockwise on screen
    // because the frame's y points down.
    const Vec2 c = r.center();
    const float sweep = amount * 2 * kPi;
    float a0 = startAngle(fill.origin);
    if (!fill.clockwise) a0 -= sweep; // the same wedge, walked from its other end
    std::array<std::pair<float, float>, 2> pieces{};
    int count = 0;
    if (sweep <= kPi) {
        pieces[count++] = {a0, a0 + sweep};
    } else {
        pieces[count++] = {a0, a0 + kPi};
        pieces[count++] = {a0 + kPi, a0 + sweep};
    }
    for (int p = 0; p < count; ++p) {
        Vec2 d0{std::cos(pieces[p].first), std::sin(pieces[p].first)};
        Vec2 d1{std::cos(pieces[p].second), std::sin(pieces[p].second)};
        // cross(d0, v) >= 0 and cross(v, d1) >= 0 with v = p - c.
        Vec2 n0{-d0.y, d0.x}, n1{d1.y, -d1.x};
        HalfPlane planes[2] = {{n0, -Vec2::dot(n0, c)}, {n1, -Vec2::dot(n1, c)}};
        forEachTriangle([&](const Vertex* t) { clipTriangle(t, planes, out, outIndices); });
    }
}

} // namespace wn
