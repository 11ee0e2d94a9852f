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
    for (int i = 0; i < 8; ++i)
        v[i] = m.addVertex({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    Vec3 o{};
    m.addFace({v[0], v[1], v[3], v[2]}, o, c); // back (-z)
    m.addFace({v[4], v[5], v[7], v[6]}, o, c); // front (+z)
    m.addFace({v[0], v[1], v[5], v[4]}, o, c); // bottom
    m.addFace({v[2], v[3], v[7], v[6]}, o, c); // top
    m.addFace({v[0], v[2], v[6], v[4]}, o, c); // left
    m.addFace({v[1], v[3], v[7], v[5]}, o, c); // right
    return m;
}

Mesh Mesh::cylinder(float radius, float height, int segments, Color c) {
    Mesh m;
    m.convex = true;
    segments = std::max(3, segments);
    float h = height * 0.5f;
    int top = m.addVertex({0, h, 0}), bottom = m.addVertex({0, -h, 0});
    int first = int(m.positions.size());
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        m.addVertex({std::cos(a) * radius, h, std::sin(a) * radius});
        m.addVertex({std::cos(a) * radius, -h, std::sin(a) * radius});
    }
    for (int i = 0; i < segments; ++i) {
        int t0 = first + 2 * i, b0 = t0 + 1;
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
    m.addFace({a, b, d, e}, {0, -1, 0}, c);
    return m;
}

} // namespace wn
