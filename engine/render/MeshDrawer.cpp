#include "engine/render/MeshDrawer.h"

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace wn {

namespace {

float det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

Uint8 channel(float v) {
    return Uint8(clamp01(v) * 255.0f + 0.5f);
}

bool sameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

bool isWorld(const MeshInstance& inst) {
    return inst.mesh && !inst.mesh->triangles.empty() && inst.order >= 0;
}

bool cutAwayFrom(const MeshInstance& inst, Vec3 pivot, Vec3 eye) {
    return inst.cutaway && Vec3::dot(inst.model.transformVector(inst.outward), eye - pivot) > 0;
}

} // namespace

MeshDrawer::MeshDrawer() = default;
MeshDrawer::~MeshDrawer() = default;

Color MeshDrawer::shade(Color base, Vec3 n, const DirectionalLight& light) {
    float lambert = std::max(0.0f, -Vec3::dot(n, light.direction.normalized())) * light.intensity;
    return {base.r * (light.ambient.r + light.color.r * lambert),
            base.g * (light.ambient.g + light.color.g * lambert),
            base.b * (light.ambient.b + light.color.b * lambert), base.a};
}

void MeshDrawer::emit(const View& view, const Vec3* cam, int n, Color c, int instance,
                      std::vector<SDL_Vertex>& out) {
    SDL_Color sc{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    SDL_Vertex pv[4];
    for (int i = 0; i < n; ++i) {
        Vec3 v = view.camera->cameraToViewport(cam[i]);
        pv[i].position = {v.x * view.size.x + view.bias, (1 - v.y) * view.size.y + view.bias};
        pv[i].color = sc;
        pv[i].tex_coord = {0, 0};
    }
    for (int i = 1; i + 1 < n; ++i) {
        out.push_back(pv[0]);
        out.push_back(pv[i]);
        out.push_back(pv[i + 1]);
        if (recording_) recorded_.push_back({{cam[0], cam[i], cam[i + 1]}, instance});
    }
    stats_.drawn += n - 2;
}

int MeshDrawer::drawTriangle(const View& view, const Vec3* c, Color colour, int instance,
                             std::vector<SDL_Vertex>& out) {
    const float nearZ = view.camera->nearClip, farZ = view.camera->farClip;
    const float tx = view.tx, ty = view.ty;
    auto allBeyond = [&](auto outsideTest) {
        return outsideTest(c[0]) && outsideTest(c[1]) && outsideTest(c[2]);
    };
    if (allBeyond([&](Vec3 p) { return p.z < nearZ; }) || allBeyond([&](Vec3 p) { return p.z > farZ; }) ||
        allBeyond([&](Vec3 p) { return p.x > p.z * tx; }) ||
        allBeyond([&](Vec3 p) { return p.x < -p.z * tx; }) ||
        allBeyond([&](Vec3 p) { return p.y > p.z * ty; }) ||
        allBeyond([&](Vec3 p) { return p.y < -p.z * ty; })) {
        stats_.outside++;
        return 0;
    }
    size_t before = out.size();
    bool crosses = c[0].z < nearZ || c[1].z < nearZ || c[2].z < nearZ;
    if (!crosses) {
        emit(view, c, 3, colour, instance, out);
        return int(out.size() - before);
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
            float s = (nearZ - p.z) / (q.z - p.z);
            poly[m++] = Vec3::lerp(p, q, s);
        }
    }
    stats_.clipped++;
    if (m >= 3) emit(view, poly, m, colour, instance, out);
    return int(out.size() - before);
}

void MeshDrawer::drawBackdrop(const View& view, std::span<const MeshInstance> instances,
                              const DirectionalLight& light) {
    const Camera3D& camera = *view.camera;
    for (size_t k = 0; k < instances.size(); ++k) {
        const MeshInstance& inst = instances[k];
        if (!inst.mesh || inst.mesh->triangles.empty() || inst.order >= 0) continue;
        stats_.instances++;
        const Mesh& mesh = *inst.mesh;
        Vec3 pivot = inst.model.transformPoint((mesh.boundsMin() + mesh.boundsMax()) * 0.5f);
        if (cutAwayFrom(inst, pivot, camera.position)) {
            stats_.cutAway++;
            continue;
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
            if (Vec3::dot(n, wa - camera.position) >= 0) {
                stats_.backFacing++;
                continue;
            }
            Vec3 c[3] = {camera_[size_t(tri.a)], camera_[size_t(tri.b)], camera_[size_t(tri.c)]};
            Color colour =
                inst.unlit ? tri.color * inst.color : shade(tri.color * inst.color, n.normalized(), light);
            Face f{inst.order, instDepth, (c[0].z + c[1].z + c[2].z) / 3, int(vertices_.size()), 0};
            f.count = drawTriangle(view, c, colour, int(k), vertices_);
            if (f.count > 0) faces_.push_back(f);
        }
    }
    std::stable_sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.instanceDepth != b.instanceDepth) return a.instanceDepth > b.instanceDepth;
        return a.depth > b.depth;
    });
    for (const Face& f : faces_)
        sorted_.insert(sorted_.end(), vertices_.begin() + f.first, vertices_.begin() + f.first + f.count);
}

bool MeshDrawer::worldChanged(std::span<const MeshInstance> instances) const {
    if (!built_) return true;
    size_t e = 0;
    for (const MeshInstance& inst : instances) {
        if (!isWorld(inst)) continue;
        if (e == worldEntries_.size()) return true;
        const WorldEntry& w = worldEntries_[e++];
        if (w.mesh != inst.mesh || w.order != inst.order || w.triangles != inst.mesh->triangles.size() ||
            w.moves != inst.moves)
            return true;
        // A piece that moved and has stood still since is built in where it stands.
        if (!inst.moves && !sameMatrix(w.model, inst.model) && sameMatrix(w.lastModel, inst.model) &&
            w.stillDraws + 1 >= kSettleDraws)
            return true;
    }
    return e != worldEntries_.size();
}

void MeshDrawer::buildWorld(std::span<const MeshInstance> instances) {
    worldEntries_.clear();
    worldTriangles_.clear();
    std::vector<Vec3> vertices;
    std::vector<BspTree::Triangle> triangles;
    for (const MeshInstance& inst : instances) {
        if (!isWorld(inst)) continue;
        const Mesh& mesh = *inst.mesh;
        int entry = int(worldEntries_.size());
        Vec3 pivot = inst.model.transformPoint((mesh.boundsMin() + mesh.boundsMax()) * 0.5f);
        worldEntries_.push_back(
            {inst.mesh, inst.model, inst.order, mesh.triangles.size(), pivot, inst.moves, inst.model, 0});
        if (inst.moves) continue;
        float flip = det3(inst.model) < 0 ? -1.0f : 1.0f;
        int base = int(vertices.size());
        for (const Vec3& p : mesh.positions)
            vertices.push_back(inst.model.transformPoint(p));
        for (const MeshTriangle& tri : mesh.triangles) {
            const Vec3 &wa = vertices[size_t(base + tri.a)], &wb = vertices[size_t(base + tri.b)],
                       &wc = vertices[size_t(base + tri.c)];
            Vec3 n = Vec3::cross(wb - wa, wc - wa) * flip;
            if (n.lengthSq() <= 0) continue;
            triangles.push_back({base + tri.a, base + tri.b, base + tri.c, int(worldTriangles_.size()),
                                 inst.order, mesh.convex ? entry : -1});
            worldTriangles_.push_back({entry, tri.color, n.normalized()});
        }
    }
    tree_.build(std::move(vertices), triangles);
    built_ = true;
    stats_.rebuilt = true;
}

void MeshDrawer::gatherLoose(const View& view, const MeshInstance& inst, int instance, int entry,
                             const DirectionalLight& light) {
    const Camera3D& camera = *view.camera;
    const Mesh& mesh = *inst.mesh;
    float flip = det3(inst.model) < 0 ? -1.0f : 1.0f;
    world_.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        world_[i] = inst.model.transformPoint(mesh.positions[i]);
    // Back faces are dropped before the tree sees them: they would never be drawn.
    for (const MeshTriangle& tri : mesh.triangles) {
        stats_.triangles++;
        const Vec3 &wa = world_[size_t(tri.a)], &wb = world_[size_t(tri.b)], &wc = world_[size_t(tri.c)];
        Vec3 n = Vec3::cross(wb - wa, wc - wa) * flip;
        if (Vec3::dot(n, wa - camera.position) >= 0 || n.lengthSq() <= 0) {
            stats_.backFacing++;
            continue;
        }
        n = n.normalized();
        Color colour = inst.unlit ? tri.color * inst.color : shade(tri.color * inst.color, n, light);
        BspTree::Loose l;
        l.p[0] = wa;
        l.p[1] = wb;
        l.p[2] = wc;
        l.source = int(looseSources_.size());
        l.solid = mesh.convex ? entry : -1;
        looseTriangles_.push_back(l);
        looseSources_.push_back({instance, colour, n});
    }
}

void MeshDrawer::drawWorld(const View& view, std::span<const MeshInstance> instances,
                           const DirectionalLight& light) {
    const Camera3D& camera = *view.camera;
    if (worldChanged(instances)) buildWorld(instances);
    entryInstance_.clear();
    cutAway_.clear();
    loose_.clear();
    looseTriangles_.clear();
    looseSources_.clear();
    for (size_t k = 0; k < instances.size(); ++k) {
        const MeshInstance& inst = instances[k];
        if (!isWorld(inst)) continue;
        int entry = int(entryInstance_.size());
        WorldEntry& w = worldEntries_[size_t(entry)];
        bool moved = inst.moves || !sameMatrix(w.model, inst.model);
        if (sameMatrix(w.lastModel, inst.model)) {
            w.stillDraws++;
        } else {
            w.lastModel = inst.model;
            w.stillDraws = 0;
        }
        Vec3 pivot = moved
                         ? inst.model.transformPoint((inst.mesh->boundsMin() + inst.mesh->boundsMax()) * 0.5f)
                         : w.pivot;
        bool cut = cutAwayFrom(inst, pivot, camera.position);
        stats_.instances++;
        stats_.cutAway += cut;
        entryInstance_.push_back(int(k));
        cutAway_.push_back(char(cut));
        loose_.push_back(char(moved));
        if (moved && !cut) gatherLoose(view, inst, int(k), entry, light);
    }
    stats_.loose = int(looseTriangles_.size());
    const std::vector<Vec3>& vertices = tree_.vertices();
    treeCamera_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        treeCamera_[i] = camera.toCameraSpace(vertices[i]);
    const std::vector<BspTree::Triangle>& pieces = tree_.pieces();
    stats_.pieces = int(pieces.size());
    tree_.backToFront(camera.position, looseTriangles_, walkOrder_);
    const std::vector<BspTree::Fragment>& fragments = tree_.fragments();
    for (int p : walkOrder_) {
        if (p < 0) {
            const BspTree::Fragment& f = fragments[size_t(~p)];
            const LooseSource& source = looseSources_[size_t(f.source)];
            Vec3 c[3] = {camera.toCameraSpace(f.p[0]), camera.toCameraSpace(f.p[1]),
                         camera.toCameraSpace(f.p[2])};
            drawTriangle(view, c, source.color, source.instance, sorted_);
            continue;
        }
        const BspTree::Triangle& piece = pieces[size_t(p)];
        const WorldTriangle& source = worldTriangles_[size_t(piece.source)];
        if (cutAway_[size_t(source.entry)] || loose_[size_t(source.entry)]) continue;
        stats_.triangles++;
        if (Vec3::dot(source.normal, vertices[size_t(piece.a)] - camera.position) >= 0) {
            stats_.backFacing++;
            continue;
        }
        int instance = entryInstance_[size_t(source.entry)];
        const MeshInstance& inst = instances[size_t(instance)];
        Color colour =
            inst.unlit ? source.color * inst.color : shade(source.color * inst.color, source.normal, light);
        Vec3 c[3] = {treeCamera_[size_t(piece.a)], treeCamera_[size_t(piece.b)],
                     treeCamera_[size_t(piece.c)]};
        drawTriangle(view, c, colour, instance, sorted_);
    }
}

void MeshDrawer::draw(Renderer& r, const Camera3D& camera, std::span<const MeshInstance> instances,
                      const DirectionalLight& light, bool keepWorld) {
    stats_ = {};
    faces_.clear();
    vertices_.clear();
    sorted_.clear();
    recorded_.clear();
    float t = std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * kDegToRad * 0.5f);
    View view{&camera, t * camera.aspect(), t, r.size(), r.pixelBias()};
    drawBackdrop(view, instances, light);
    if (keepWorld) {
        if (!sorted_.empty()) r.drawRaw(sorted_.data(), int(sorted_.size()));
        sorted_.clear();
        r.beginCachedLayer();
    }
    drawWorld(view, instances, light);
    if (!sorted_.empty()) r.drawRaw(sorted_.data(), int(sorted_.size()));
    if (keepWorld) r.endCachedLayer();
}

} // namespace wn
