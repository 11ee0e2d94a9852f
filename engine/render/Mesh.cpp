/*
 * Builds simple shapes as indexed triangles and answers a few questions about them, such as
 * normals and bounds. Each builder adds its vertices first, in a fixed numbering, and then names
 * them by index when it makes faces. Faces go through addFace(), which fans a polygon into
 * triangles and uses a point behind the face to settle the winding, so builders need not care in
 * which direction they list corners.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace wn {

int Mesh::addVertex(Vec3 p) {
    positions.push_back(p);
    return int(positions.size()) - 1;
}

void Mesh::addTriangle(int a, int b, int c, Color color) {
    triangles.push_back({a, b, c, color});
}

Vec3 Mesh::normal(const MeshTriangle& t) const {
    const Vec3 &a = positions[size_t(t.a)], &b = positions[size_t(t.b)], &c = positions[size_t(t.c)];
    return Vec3::cross(b - a, c - a).normalized();
}

void Mesh::setColor(Color c) {
    for (MeshTriangle& t : triangles)
        t.color = c;
}

// Scans every position on each call. An empty mesh gives a default point rather than reading
// positions[0].
Vec3 Mesh::boundsMin() const {
    if (positions.empty()) return {};
    Vec3 m = positions[0];
    for (const Vec3& p : positions)
        m = {std::min(m.x, p.x), std::min(m.y, p.y), std::min(m.z, p.z)};
    return m;
}

Vec3 Mesh::boundsMax() const {
    if (positions.empty()) return {};
    Vec3 m = positions[0];
    for (const Vec3& p : positions)
        m = {std::max(m.x, p.x), std::max(m.y, p.y), std::max(m.z, p.z)};
    return m;
}

// The first three corners give the face normal, so they must not lie on one line. If that normal
// points towards inside, the corner order is reversed. A point lying in the face's own plane gives
// a dot product of 0 and settles nothing, so the order stands as given. Four corners 0, 1, 2, 3
// become triangles (0, 1, 2) and (0, 2, 3).
void Mesh::addFace(std::initializer_list<int> corners, Vec3 inside, Color c) {
    std::vector<int> v(corners);
    if (v.size() < 3) return;
    Vec3 n = Vec3::cross(positions[size_t(v[1])] - positions[size_t(v[0])],
                         positions[size_t(v[2])] - positions[size_t(v[0])]);
    if (Vec3::dot(n, positions[size_t(v[0])] - inside) < 0) std::reverse(v.begin(), v.end());
    for (size_t i = 1; i + 1 < v.size(); ++i)
        addTriangle(v[0], v[i], v[i + 1], c);
}

Mesh Mesh::box(Vec3 size, Color c) {
    Mesh m;
    m.convex = true;
    Vec3 h = size * 0.5f;
    int v[8];
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is therefore at (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        v[i] = m.addVertex({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    Vec3 o{};
    // Corners must walk round the edge of the face, hence 0, 1, 3, 2: in plain numeric order the
    // outline would cross itself and the fan would overlap.
    m.addFace({v[0], v[1], v[3], v[2]}, o, c); // back (-z)
    m.addFace({v[4], v[5], v[7], v[6]}, o, c); // front (+z)
    m.addFace({v[0], v[1], v[5], v[4]}, o, c); // bottom
    m.addFace({v[2], v[3], v[7], v[6]}, o, c); // top
    m.addFace({v[0], v[2], v[6], v[4]}, o, c); // left
    m.addFace({v[1], v[3], v[7], v[5]}, o, c); // right
    return m;
}

// Round shapes light smoothly across their sides; the 90 degrees to a cap or
// any sharper turn stays an edge.
constexpr float kRoundCrease = 70.0f;

Mesh Mesh::cylinder(float radius, float height, int segments, Color c) {
    Mesh m;
    m.convex = true;
    m.creaseAngle = kRoundCrease;
    segments = std::max(3, segments);
    float h = height * 0.5f;
    int top = m.addVertex({0, h, 0}), bottom = m.addVertex({0, -h, 0});
    // Rim vertices follow the two cap centres in top, bottom pairs: segment i has its top at first
    // + 2 * i and its bottom one later.
    int first = int(m.positions.size());
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        m.addVertex({std::cos(a) * radius, h, std::sin(a) * radius});
        m.addVertex({std::cos(a) * radius, -h, std::sin(a) * radius});
    }
    for (int i = 0; i < segments; ++i) {
        int t0 = first + 2 * i, b0 = t0 + 1;
        // The modulo joins the last segment to the first: with 16 segments, i = 15 takes vertex
        // pair 0 as its neighbour.
        int t1 = first + 2 * ((i + 1) % segments), b1 = t1 + 1;
        // Each side quad faces away from the axis at its own height.
        Vec3 axis = (m.positions[size_t(t0)] + m.positions[size_t(b1)]) * 0.5f;
        m.addFace({t0, t1, b1, b0}, {0, axis.y, 0}, c);
        m.addFace({top, t0, t1}, {0, 0, 0}, c);
        m.addFace({bottom, b0, b1}, {0, 0, 0}, c);
    }
    return m;
}

Mesh Mesh::wedge(Vec3 size, Color c) {
    Mesh m;
    m.convex = true;
    Vec3 h = size * 0.5f;
    // Cross-section in y-z: front-bottom, back-bottom, back-top; extruded along x.
    int l0 = m.addVertex({-h.x, -h.y, -h.z}), l1 = m.addVertex({-h.x, -h.y, h.z}),
        l2 = m.addVertex({-h.x, h.y, h.z});
    int r0 = m.addVertex({h.x, -h.y, -h.z}), r1 = m.addVertex({h.x, -h.y, h.z}),
        r2 = m.addVertex({h.x, h.y, h.z});
    // The origin will not do here: the slope runs from (-h.y, -h.z) to (h.y, h.z) and so passes
    // through it, leaving addFace() unable to tell the two sides apart.
    Vec3 inside{0, -h.y / 3, h.z / 3}; // the centroid of the cross-section
    m.addFace({l0, l1, l2}, inside, c);
    m.addFace({r0, r1, r2}, inside, c);
    m.addFace({l0, l1, r1, r0}, inside, c); // bottom
    m.addFace({l1, l2, r2, r1}, inside, c); // back
    m.addFace({l0, l2, r2, r0}, inside, c); // slope
    return m;
}

Mesh Mesh::sphere(float radius, int segments, int rings, Color c) {
    Mesh m;
    m.convex = true;
    m.creaseAngle = kRoundCrease;
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    int top = m.addVertex({0, radius, 0});
    for (int r = 1; r < rings; ++r) {
        float phi = kPi * float(r) / float(rings);
        for (int s = 0; s < segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            m.addVertex({std::sin(phi) * std::cos(a) * radius, std::cos(phi) * radius,
                         std::sin(phi) * std::sin(a) * radius});
        }
    }
    int bottom = m.addVertex({0, -radius, 0});
    // Index of slice s on ring r, counting rings from 1 because vertex 0 is the top pole. With 10
    // segments, ring(2, 3) is 1 + 10 + 3 = 14, and ring(2, 10) wraps round to 11.
    auto ring = [&](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    Vec3 o{};
    for (int s = 0; s < segments; ++s) {
        m.addFace({top, ring(1, s), ring(1, s + 1)}, o, c);
        m.addFace({bottom, ring(rings - 1, s), ring(rings - 1, s + 1)}, o, c);
        for (int r = 1; r + 1 < rings; ++r)
            m.addFace({ring(r, s), ring(r, s + 1), ring(r + 1, s + 1), ring(r + 1, s)}, o, c);
    }
    return m;
}

Mesh Mesh::plane(Vec2 size, Color c) {
    Mesh m;
    m.convex = true;
    Vec2 h = size * 0.5f;
    int a = m.addVertex({-h.x, 0, -h.y}), b = m.addVertex({h.x, 0, -h.y});
    int d = m.addVertex({h.x, 0, h.y}), e = m.addVertex({-h.x, 0, h.y});
    // A flat patch has no interior, so a point below it stands in for one and turns the front to
    // +y.
    m.addFace({a, b, d, e}, {0, -1, 0}, c);
    return m;
}

// Every face gets its own vertices, even along edges shared with its neighbours, so colour or
// light at an edge can differ from face to face. An axis with fewer than two cuts falls back to a
// single span.
Mesh Mesh::tiledBox(Vec3 size, const std::vector<float> (&cuts)[3], unsigned tiledFaces, Color c) {
    Mesh m;
    m.convex = true;
    const float whole[3] = {size.x, size.y, size.z};
    static const std::vector<float> ends{0, 1};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            // Matches the Face bits: axis 1 (y) with side 1 gives 1 << 3 = 8, which is kPlusY.
            const unsigned bit = 1u << (axis * 2 + side);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const std::vector<float>& us = (tiledFaces & bit) && cuts[u].size() >= 2 ? cuts[u] : ends;
            const std::vector<float>& vs = (tiledFaces & bit) && cuts[v].size() >= 2 ? cuts[v] : ends;
            const int first = int(m.positions.size());
            for (float fv : vs)
                for (float fu : us) {
                    float p[3];
                    p[axis] = (side ? 0.5f : -0.5f) * whole[axis];
                    p[u] = (fu - 0.5f) * whole[u];
                    p[v] = (fv - 0.5f) * whole[v];
                    m.addVertex({p[0], p[1], p[2]});
                }
            const int row = int(us.size());
            for (int j = 0; j + 1 < int(vs.size()); ++j)
                for (int i = 0; i + 1 < row; ++i) {
                    const int a = first + j * row + i;
                    m.addFace({a, a + 1, a + row + 1, a + row}, {}, c);
                }
        }
    return m;
}

// Length must be above 0, as every distance is divided by it. A length of 4 with widest 1.4 keeps
// both near cuts and splits the 2.4 between them in two, giving 0, 0.075, 0.2, 0.5, 0.8, 0.925, 1.
// A near cut is taken only if it leaves more than 0.3 in the middle.
std::vector<float> Mesh::gradedCuts(float length, float widest) {
    std::vector<float> near{0};
    for (float d : {0.3f, 0.8f})
        if (d < length * 0.5f - 0.15f) near.push_back(d);
    const float inner = length - 2 * near.back();
    const int steps = std::max(1, int(std::ceil(inner / std::max(widest, 0.01f))));
    std::vector<float> out;
    for (float d : near)
        out.push_back(d / length);
    for (int i = 1; i < steps; ++i)
        out.push_back((near.back() + inner * float(i) / float(steps)) / length);
    for (auto it = near.rbegin(); it != near.rend(); ++it)
        out.push_back(1 - *it / length);
    return out;
}

Mesh Mesh::softPatch(Vec2 size, float feather, Color centre) {
    Mesh m;
    m.convex = true;
    const Vec2 half = size * 0.5f;
    feather = std::clamp(feather, 0.0f, std::min(half.x, half.y));
    // Half extents of the solid core; the floor of 0.01 keeps it from collapsing when the feather
    // takes up the whole half side.
    const float ax = std::max(half.x - feather, 0.01f), az = std::max(half.y - feather, 0.01f);
    const float corner = 0.5f * std::min(ax, az);
    constexpr int kCornerSteps = 2;
    // One outline point per step of each corner arc, corners in turn round the patch.
    auto outline = [&](float grow, float alpha) {
        const int first = int(m.positions.size());
        for (int k = 0; k < 4; ++k) {
            const float sx = k == 0 || k == 3 ? 1.0f : -1.0f, sz = k < 2 ? 1.0f : -1.0f;
            const float start = float(k) * kPi * 0.5f;
            for (int i = 0; i < kCornerSteps; ++i) {
                // With two steps a corner gets just its arc's two ends, at 0 and 90 degrees, so
                // each outline is an octagon.
                const float a = start + kPi * 0.5f * float(i) / float(kCornerSteps - 1);
                m.addVertex({sx * (ax - corner) + std::cos(a) * (corner + grow), 0,
                             sz * (az - corner) + std::sin(a) * (corner + grow)});
                // Pushed in step with addVertex(), because vertexColors is indexed by position.
                m.vertexColors.push_back(Color::white().withAlpha(alpha));
            }
        }
        return first;
    };
    // Alpha falls from 1 to 0.45 over the first 45 percent of the feather and to 0 over the rest,
    // so it drops faster near the core.
    const int core = outline(0, 1);
    const int middle = outline(feather * 0.45f, 0.45f);
    outline(feather, 0); // the rim, clear
    const int n = 4 * kCornerSteps;
    const Vec3 below{0, -1, 0};
    for (int i = 1; i + 1 < n; ++i)
        m.addFace({core, core + i, core + i + 1}, below, centre);
    // The outlines lie back to back with n points each (0, 8 and 16), so adding n to an index
    // reaches the matching point on the next one out.
    for (int ring : {core, middle})
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            m.addFace({ring + i, ring + j, ring + n + j, ring + n + i}, below, centre);
        }
    return m;
}

} // namespace wn
