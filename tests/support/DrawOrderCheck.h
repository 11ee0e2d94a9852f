/*
 * Projects the chosen triangles to pixels, sweeps them from left to right to find pairs whose
 * bounds meet, and clips one triangle of each pair by the other to get their overlap. A triangle's
 * index in `drawn` stands for its time of drawing, so the list must be in drawing order. Corners
 * are in camera space with z as the distance ahead, and z must not be 0 because it is divided by.
 * The result counts the pairs compared and the wrong ones, and describes one fault in words.
 */
#pragma once
// Checks a drawn triangle sequence for painter's faults without rasterising: for
// every pair that overlaps on screen, the one nearer the camera where they
// overlap must have been drawn later. Depth is compared at the middle of the
// overlap, from 1/z interpolated across each triangle on screen.
#include "engine/render/Camera3D.h"
#include "engine/render/MeshDrawer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace wn::test {

// `wrong` being 0 says something only when `pairsCompared` is above 0, so a test should look at
// both. `first` is the first fault the sweep meets, not necessarily the earliest drawn.
struct DrawOrderFaults {
    int pairsCompared = 0;
    int wrong = 0;
    std::string first; // a description of the first fault found
};

// Only triangles for which `checked` holds take part (all when it is empty).
inline DrawOrderFaults findDrawOrderFaults(const Camera3D& camera,
                                           const std::vector<MeshDrawer::DrawnTriangle>& drawn,
                                           const std::function<bool(int instance)>& checked = {}) {
    // Overlaps smaller than this (pixels squared) are shared edges, not covering.
    constexpr float kMinOverlap = 0.5f;
    // At depth 10 the earlier triangle must be nearer than 9.999 to count as a fault, so surfaces
    // that touch or coincide pass.
    constexpr float kDepthTolerance = 1e-4f; // relative
    struct Projected {
        Vec2 p[3];
        float invZ[3];
        float minX, maxX, minY, maxY;
        int index;
        int instance;
    };
    const Vec2 size = camera.viewportSize();
    std::vector<Projected> tris;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (checked && !checked(drawn[i].instance)) continue;
        Projected t{};
        // The index in the full list, not in `tris`, so the drawing order survives the filter.
        t.index = int(i);
        t.instance = drawn[i].instance;
        for (int k = 0; k < 3; ++k) {
            Vec3 v = camera.cameraToViewport(drawn[i].corners[k]);
            t.p[k] = {v.x * size.x, v.y * size.y};
            t.invZ[k] = 1.0f / drawn[i].corners[k].z;
        }
        t.minX = std::min({t.p[0].x, t.p[1].x, t.p[2].x});
        t.maxX = std::max({t.p[0].x, t.p[1].x, t.p[2].x});
        t.minY = std::min({t.p[0].y, t.p[1].y, t.p[2].y});
        t.maxY = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
        tris.push_back(t);
    }
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    // Sutherland-Hodgman: the part of `poly` inside triangle t (either winding).
    auto clip = [&](std::vector<Vec2> poly, const Projected& t) {
        // Flips the sign for clockwise triangles, so that inside is >= 0 for both windings.
        float winding = cross(t.p[0], t.p[1], t.p[2]) >= 0 ? 1.0f : -1.0f;
        for (int e = 0; e < 3 && !poly.empty(); ++e) {
            Vec2 a = t.p[e], b = t.p[(e + 1) % 3];
            std::vector<Vec2> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
                float dp = cross(a, b, p) * winding, dq = cross(a, b, q) * winding;
                if (dp >= 0) out.push_back(p);
                // The edge crosses the line here. With dp = 3 and dq = -1 the crossing lies 3 / 4
                // of the way from p to q. The signs differ, so the divisor cannot be 0.
                if ((dp >= 0) != (dq >= 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
            }
            poly = std::move(out);
        }
        return poly;
    };
    // 1/z runs evenly across the screen while z does not: halfway between depths 2 and 6 the
    // result is 3, not 4. The area must not be 0, which the size checks in the loops below ensure.
    auto depthAt = [&](const Projected& t, Vec2 q) {
        float area = cross(t.p[0], t.p[1], t.p[2]);
        float w0 = cross(t.p[1], t.p[2], q) / area, w1 = cross(t.p[2], t.p[0], q) / area;
        float w2 = 1 - w0 - w1;
        return 1.0f / (w0 * t.invZ[0] + w1 * t.invZ[1] + w2 * t.invZ[2]);
    };

    DrawOrderFaults out;
    std::vector<size_t> byX(tris.size());
    for (size_t i = 0; i < byX.size(); ++i)
        byX[i] = i;
    // With the left edges in order, the inner loop can stop at the first triangle that starts at
    // or past a's right edge.
    std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return tris[a].minX < tris[b].minX; });
    for (size_t s = 0; s < byX.size(); ++s) {
        const Projected& a = tris[byX[s]];
        // cross gives twice the area, so this drops triangles under 0.25 square pixels.
        if (std::fabs(cross(a.p[0], a.p[1], a.p[2])) < kMinOverlap) continue;
        for (size_t u = s + 1; u < byX.size() && tris[byX[u]].minX < a.maxX; ++u) {
            const Projected& b = tris[byX[u]];
            if (b.minY >= a.maxY || b.maxY <= a.minY) continue;
            if (std::fabs(cross(b.p[0], b.p[1], b.p[2])) < kMinOverlap) continue;
            std::vector<Vec2> overlap = clip({a.p[0], a.p[1], a.p[2]}, b);
            if (overlap.size() < 3) continue;
            float area = 0;
            Vec2 centre{};
            for (size_t i = 1; i + 1 < overlap.size(); ++i) {
                // Splits the overlap into a fan of triangles and weights each one's middle by its
                // signed area. Dividing by the signed total afterwards cancels the sign, so either
                // winding gives the same centre.
                float part = cross(overlap[0], overlap[i], overlap[i + 1]) * 0.5f;
                area += part;
                centre = centre + (overlap[0] + overlap[i] + overlap[i + 1]) * (part / 3);
            }
            if (std::fabs(area) < kMinOverlap) continue;
            centre = centre * (1 / area);
            out.pairsCompared++;
            const Projected& earlier = a.index < b.index ? a : b;
            const Projected& later = a.index < b.index ? b : a;
            float zEarlier = depthAt(earlier, centre), zLater = depthAt(later, centre);
            if (zEarlier < zLater * (1 - kDepthTolerance)) {
                if (out.wrong++ == 0) {
                    std::ostringstream why;
                    why << "triangle " << earlier.index << " (instance " << earlier.instance << ", depth "
                        << zEarlier << ") is drawn before triangle " << later.index << " (instance "
                        << later.instance << ", depth " << zLater << ") that lies behind it, at pixel "
                        << centre.x << "," << size.y - centre.y << " (overlap " << std::fabs(area)
                        << " px^2)";
                    out.first = why.str();
                }
            }
        }
    }
    return out;
}

} // namespace wn::test
