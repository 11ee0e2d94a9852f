/*
 * Turns mesh instances into one sorted list of coloured 2D triangles. draw() takes each instance
 * to world and camera space, drops or cuts its triangles, and shades the rest; emit() projects
 * them and records a Face that points at its run of vertices. Sorting then moves only the small
 * Face records, and the vertices are copied out in that order at the end. The buffers and stats
 * are members that restart with each draw(), so stats() describes the latest call.
 */
#include "engine/render/MeshDrawer.h"

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace wn {

namespace {

// Determinant of the upper-left 3x3 part, without the translation; draw() needs only its sign.
float det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Adding 0.5 rounds instead of truncating: 0.5 becomes 128, and 1 still ends at 255.
Uint8 channel(float v) {
    return Uint8(clamp01(v) * 255.0f + 0.5f);
}

} // namespace

// Defined here, where SDL_Vertex is complete: the header only declares it, and the vectors need
// the full type.
MeshDrawer::MeshDrawer() = default;
MeshDrawer::~MeshDrawer() = default;

Color MeshDrawer::shade(Color base, Vec3 n, const DirectionalLight& light) {
    // The direction is the way the light travels, hence the minus; faces turned away from it get
    // ambient only. A white face head on to a white light of 0.65 with ambient 0.5 reaches 1.15,
    // which channel() later clamps.
    float lambert = std::max(0.0f, -Vec3::dot(n, light.direction.normalized())) * light.intensity;
    return {base.r * (light.ambient.r + light.color.r * lambert),
            base.g * (light.ambient.g + light.color.g * lambert),
            base.b * (light.ambient.b + light.color.b * lambert), base.a};
}

void MeshDrawer::emit(const Camera3D& camera, const Vec3* cam, int n, Color c, const MeshInstance& inst,
                      float instDepth, Vec2 size, float bias) {
    SDL_Color sc{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    // first is the vertex count before this face adds its own n - 2 triangles. n must be 3 or 4,
    // the room in pv.
    Face f{inst.order, instDepth, 0, int(vertices_.size()), (n - 2) * 3};
    SDL_Vertex pv[4];
    float depth = 0;
    for (int i = 0; i < n; ++i) {
        Vec3 v = camera.cameraToViewport(cam[i]);
        // Viewport y grows upwards and screen y downwards: v.y 0.25 on a height of 600 gives 450
        // before the bias.
        pv[i].position = {v.x * size.x + bias, (1 - v.y) * size.y + bias};
        pv[i].color = sc;
        pv[i].tex_coord = {0, 0};
        depth += cam[i].z;
    }
    f.depth = depth / float(n);
    for (int i = 1; i + 1 < n; ++i) {
        vertices_.push_back(pv[0]);
        vertices_.push_back(pv[i]);
        vertices_.push_back(pv[i + 1]);
    }
    faces_.push_back(f);
    stats_.drawn += n - 2;
}

void MeshDrawer::draw(Renderer& r, const Camera3D& camera, std::span<const MeshInstance> instances,
                      const DirectionalLight& light) {
    stats_ = {};
    faces_.clear();
    vertices_.clear();
    Vec2 size = r.size();
    float bias = r.pixelBias();
    // Slope of the view's upper edge: at 90 degrees t is 1, so at depth 5 the view ends at y = 5.
    // The clamp keeps the tangent positive and finite.
    float t = std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * kDegToRad * 0.5f);
    float tx = t * camera.aspect(), ty = t;
    float nearZ = camera.nearClip, farZ = camera.farClip;

    for (const MeshInstance& inst : instances) {
        if (!inst.mesh || inst.mesh->triangles.empty()) continue;
        stats_.instances++;
        const Mesh& mesh = *inst.mesh;
        Vec3 pivot = inst.model.transformPoint((mesh.boundsMin() + mesh.boundsMax()) * 0.5f);
        if (inst.cutaway) {
            Vec3 out = inst.model.transformVector(inst.outward);
            if (Vec3::dot(out, camera.position - pivot) > 0) {
                stats_.cutAway++;
                continue;
            }
        }
        // A mirroring scale turns every triangle's winding round.
        float flip = det3(inst.model) < 0 ? -1.0f : 1.0f;
        world_.resize(mesh.positions.size());
        camera_.resize(mesh.positions.size());
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            world_[i] = inst.model.transformPoint(mesh.positions[i]);
            camera_[i] = camera.toCameraSpace(world_[i]);
        }
        float instDepth = camera.toCameraSpace(pivot).z;

        for (const MeshTriangle& tri : mesh.triangles) {
            stats_.triangles++;
            const Vec3 &wa = world_[size_t(tri.a)], &wb = world_[size_t(tri.b)], &wc = world_[size_t(tri.c)];
            Vec3 n = Vec3::cross(wb - wa, wc - wa) * flip;
            // Edge-on and zero-area triangles give 0 and are dropped here too, before n is
            // normalised for shade().
            if (Vec3::dot(n, wa - camera.position) >= 0) {
                stats_.backFacing++;
                continue;
            }
            Vec3 c[3] = {camera_[size_t(tri.a)], camera_[size_t(tri.b)], camera_[size_t(tri.c)]};
            // A triangle is dropped only when all three corners lie beyond the same plane; one
            // whose corners are outside different planes is kept.
            auto allBeyond = [&](auto outsideTest) {
                return outsideTest(c[0]) && outsideTest(c[1]) && outsideTest(c[2]);
            };
            if (allBeyond([&](Vec3 p) { return p.z < nearZ; }) ||
                allBeyond([&](Vec3 p) { return p.z > farZ; }) ||
                allBeyond([&](Vec3 p) { return p.x > p.z * tx; }) ||
                allBeyond([&](Vec3 p) { return p.x < -p.z * tx; }) ||
                allBeyond([&](Vec3 p) { return p.y > p.z * ty; }) ||
                allBeyond([&](Vec3 p) { return p.y < -p.z * ty; })) {
                stats_.outside++;
                continue;
            }
            Color colour =
                inst.unlit ? tri.color * inst.color : shade(tri.color * inst.color, n.normalized(), light);
            bool crosses = c[0].z < nearZ || c[1].z < nearZ || c[2].z < nearZ;
            if (!crosses) {
                emit(camera, c, 3, colour, inst, instDepth, size, bias);
                continue;
            }
            // Cut against the near plane: what is left is a triangle or a quad.
            Vec3 poly[4];
            int m = 0;
            for (int i = 0; i < 3; ++i) {
                const Vec3& p = c[i];
                const Vec3& q = c[(i + 1) % 3];
                bool pIn = p.z >= nearZ, qIn = q.z >= nearZ;
                if (pIn) poly[m++] = p;
                if (pIn != qIn) {
                    // With nearZ 0.1, p.z 0.5 and q.z -0.3, s is 0.5, halfway along the edge. One
                    // corner in front leaves 3 points, two leave 4.
                    float s = (nearZ - p.z) / (q.z - p.z);
                    poly[m++] = Vec3::lerp(p, q, s);
                }
            }
            stats_.clipped++;
            if (m >= 3) emit(camera, poly, m, colour, inst, instDepth, size, bias);
        }
    }
    if (faces_.empty()) return;

    // Within an order, the farthest instance comes first, then its farthest face, so nearer ones
    // paint over them. The stable sort keeps ties in the order they were submitted.
    std::stable_sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.instanceDepth != b.instanceDepth) return a.instanceDepth > b.instanceDepth;
        return a.depth > b.depth;
    });
    sorted_.clear();
    sorted_.reserve(vertices_.size());
    for (const Face& f : faces_)
        sorted_.insert(sorted_.end(), vertices_.begin() + f.first, vertices_.begin() + f.first + f.count);
    r.drawRaw(sorted_.data(), int(sorted_.size()));
}

} // namespace wn
