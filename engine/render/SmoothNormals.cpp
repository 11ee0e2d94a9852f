/*
 * Turns each triangle into a scaled face normal, then either copies it to the three corners or
 * blends it with neighbouring faces found through a vertex-to-triangle table. Each call rebuilds
 * the table in member buffers, so one object cannot serve two calls at once.
 */
#include "engine/render/SmoothNormals.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace wn {

void SmoothNormals::compute(const Mesh& mesh, const std::vector<Vec3>& world, float flip,
                            std::vector<Vec3>& out) {
    const size_t n = mesh.triangles.size();
    out.assign(n * 3, Vec3{});
    faces_.resize(n);
    for (size_t t = 0; t < n; ++t) {
        const MeshTriangle& tri = mesh.triangles[t];
        const Vec3 &a = world[size_t(tri.a)], &b = world[size_t(tri.b)], &c = world[size_t(tri.c)];
        // The cross product's length is twice the triangle's area, so a collapsed triangle gives
        // zero here.
        faces_[t] = Vec3::cross(b - a, c - a) * flip;
    }
    auto unit = [](Vec3 v) { return v.lengthSq() > 0 ? v.normalized() : Vec3{}; };
    if (mesh.creaseAngle <= 0) {
        for (size_t t = 0; t < n; ++t)
            out[t * 3] = out[t * 3 + 1] = out[t * 3 + 2] = unit(faces_[t]);
        return;
    }
    // Triangles round each vertex, as a compact list.
    const size_t vertices = mesh.positions.size();
    // Counts go in one slot late so that the running sum yields start positions: counts 2, 1, 3
    // become 0, 2, 3, 6, and vertex 1 owns entry 2 alone.
    first_.assign(vertices + 1, 0);
    for (const MeshTriangle& tri : mesh.triangles)
        for (int v : {tri.a, tri.b, tri.c})
            first_[size_t(v) + 1]++;
    for (size_t v = 0; v < vertices; ++v)
        first_[v + 1] += first_[v];
    around_.resize(size_t(first_[vertices]));
    // A separate write cursor per vertex, because first_ is still needed below as the range
    // limits.
    fill_.assign(first_.begin(), first_.end() - 1);
    for (size_t t = 0; t < n; ++t)
        for (int v : {mesh.triangles[t].a, mesh.triangles[t].b, mesh.triangles[t].c})
            around_[size_t(fill_[size_t(v)]++)] = int(t);

    const float minCos = std::cos(mesh.creaseAngle * kDegToRad);
    for (size_t t = 0; t < n; ++t) {
        const Vec3 own = unit(faces_[t]);
        if (own.lengthSq() == 0) continue;
        const MeshTriangle& tri = mesh.triangles[t];
        const int corners[3] = {tri.a, tri.b, tri.c};
        for (int k = 0; k < 3; ++k) {
            const size_t v = size_t(corners[k]);
            // Each face counts by its angle at the vertex, so how a side was cut
            // into triangles does not tilt the normal.
            Vec3 sum{};
            for (int i = first_[v]; i < first_[v + 1]; ++i) {
                const size_t u = size_t(around_[size_t(i)]);
                const Vec3 other = unit(faces_[u]);
                // Faces are compared with this triangle, not with each other, so corners at one
                // vertex can differ. At a crease angle of 60 the limit is 0.5, and a face at right
                // angles (0) is left out.
                if (Vec3::dot(other, own) < minCos) continue;
                const MeshTriangle& o = mesh.triangles[u];
                const int at = o.a == int(v) ? o.a : o.b == int(v) ? o.b : o.c;
                const int next = at == o.a ? o.b : at == o.b ? o.c : o.a;
                const int prev = at == o.a ? o.c : at == o.b ? o.a : o.b;
                const Vec3 e0 = world[size_t(next)] - world[size_t(at)],
                           e1 = world[size_t(prev)] - world[size_t(at)];
                const float len = std::sqrt(e0.lengthSq() * e1.lengthSq());
                if (len <= 0) continue;
                // Rounding can push the cosine just past 1, where acos gives NaN.
                sum = sum + other * std::acos(std::clamp(Vec3::dot(e0, e1) / len, -1.0f, 1.0f));
            }
            out[t * 3 + size_t(k)] = sum.lengthSq() > 0 ? sum.normalized() : own;
        }
    }
}

} // namespace wn
