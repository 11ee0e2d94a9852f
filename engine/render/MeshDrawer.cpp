/*
 * Turns mesh instances into one back-to-front list of screen triangles, so no depth buffer is
 * needed. Instances with a negative order form a backdrop sorted by depth; the others go through a
 * BSP tree built from the pieces that stand still, with moving ones merged in as loose triangles
 * on each draw. Openness is baked when the tree is built, corner colours are recomputed only when
 * their inputs change, and projection is done on every draw. Both paths end in drawTriangle() and
 * emit(). Much state is kept between draws and indexed by entry, the running number of a world
 * instance.
 */
#include "engine/render/MeshDrawer.h"

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace wn {

namespace {

// Determinant of the upper 3x3 part of the matrix. A negative value means the transform mirrors,
// and callers then flip their normals.
float det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128.
Uint8 channel(float v) {
    return Uint8(clamp01(v) * 255.0f + 0.5f);
}

// Compares bits, not values, so the slightest difference counts as a move, and 0 and -0 differ.
bool sameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// worldChanged(), buildWorld() and drawWorld() number entries by counting the instances that pass
// this test, so all three must use the same one or their arrays fall out of step.
bool isWorld(const MeshInstance& inst) {
    return inst.mesh && !inst.mesh->triangles.empty() && inst.order >= 0;
}

// Hides a cutaway piece while the eye is on its outward side. For a wall at z = 5 with outward +z,
// an eye at z = 12 gives 7 and hides it; an eye at z = 0 gives -5 and it stays.
bool cutAwayFrom(const MeshInstance& inst, Vec3 pivot, Vec3 eye) {
    return inst.cutaway && Vec3::dot(inst.model.transformVector(inst.outward), eye - pivot) > 0;
}

// A triangle's own colour times its corner's colour, if the mesh has them.
Color cornerColour(const Mesh& mesh, const MeshTriangle& tri, int k) {
    if (mesh.vertexColors.empty()) return tri.color;
    const int v = k == 0 ? tri.a : k == 1 ? tri.b : tri.c;
    return tri.color * mesh.vertexColors[size_t(v)];
}

// Weights of a, b and c that make p (in their plane).
Vec3 barycentric(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 e0 = b - a, e1 = c - a, d = p - a;
    const float d00 = Vec3::dot(e0, e0), d01 = Vec3::dot(e0, e1), d11 = Vec3::dot(e1, e1);
    const float d20 = Vec3::dot(d, e0), d21 = Vec3::dot(d, e1);
    const float den = d00 * d11 - d01 * d01;
    // A triangle squeezed to a line or point has no unique weights; a takes everything, which
    // avoids dividing by almost zero.
    if (std::fabs(den) < 1e-20f) return {1, 0, 0};
    const float v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den;
    return {1 - v - w, v, w};
}

Color mix(const Color* c, Vec3 w) {
    return {c[0].r * w.x + c[1].r * w.y + c[2].r * w.z, c[0].g * w.x + c[1].g * w.y + c[2].g * w.z,
            c[0].b * w.x + c[1].b * w.y + c[2].b * w.z, c[0].a * w.x + c[1].a * w.y + c[2].a * w.z};
}

Color lerpColour(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

MeshDrawer::MeshDrawer() = default;
MeshDrawer::~MeshDrawer() = default;

// light.direction is the way the light travels, hence the minus sign: a face looking against it is
// brightest. Openness scales ambient light fully but direct light only from half to full, so at
// open = 0.6 direct light keeps 0.8 of its strength. Alpha passes through, and results above 1 are
// left for channel() to clamp.
Color MeshDrawer::shade(Color base, Vec3 n, const DirectionalLight& light, float open) {
    float lambert =
        std::max(0.0f, -Vec3::dot(n, light.direction.normalized())) * light.intensity * (0.5f + 0.5f * open);
    return {base.r * (light.ambient.r * open + light.color.r * lambert),
            base.g * (light.ambient.g * open + light.color.g * lambert),
            base.b * (light.ambient.b * open + light.color.b * lambert), base.a};
}

// Projects a convex polygon of 3 or 4 camera-space corners and fans it into n - 2 triangles; pv
// has room for no more than 4. Viewport y grows upwards and screen y downwards, hence 1 - v.y.
// While recording, the camera-space corners are kept along with the instance index.
void MeshDrawer::emit(const View& view, const Vec3* cam, int n, const Color* colours, int instance,
                      std::vector<SDL_Vertex>& out) {
    SDL_Vertex pv[4];
    for (int i = 0; i < n; ++i) {
        Vec3 v = view.camera->cameraToViewport(cam[i]);
        const Color& c = colours[i];
        pv[i].position = {v.x * view.size.x + view.bias, (1 - v.y) * view.size.y + view.bias};
        pv[i].color = {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
        pv[i].tex_coord = {0, 0};
    }
    for (int i = 1; i + 1 < n; ++i) {
        out.push_back(pv[0]);
        out.push_back(pv[i]);
        out.push_back(pv[i + 1]);
        if (recording_)
            recorded_.push_back(
                {{cam[0], cam[i], cam[i + 1]}, instance, {colours[0], colours[i], colours[i + 1]}});
    }
    stats_.drawn += n - 2;
}

// Appends the visible part of one camera-space triangle to out and returns how many vertices were
// added: 0 when rejected, 3 when whole or with one corner in front of the near plane, 6 when two
// are.
int MeshDrawer::drawTriangle(const View& view, const Vec3* c, const Color* colour, int instance,
                             std::vector<SDL_Vertex>& out) {
    const float nearZ = view.camera->nearClip, farZ = view.camera->farClip;
    const float tx = view.tx, ty = view.ty;
    auto allBeyond = [&](auto outsideTest) {
        return outsideTest(c[0]) && outsideTest(c[1]) && outsideTest(c[2]);
    };
    // A triangle is dropped only when all three corners lie beyond the same plane. One that
    // straddles a side or the far plane is passed on uncut; only the near plane needs real
    // cutting, because perspective breaks down for points at or behind the eye.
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
    Color polyColour[4];
    int m = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec3& p = c[i];
        const Vec3& q = c[(i + 1) % 3];
        bool pIn = p.z >= nearZ, qIn = q.z >= nearZ;
        if (pIn) {
            polyColour[m] = colour[i];
            poly[m++] = p;
        }
        // The edge crosses the plane, so the depths differ and the division cannot be by zero.
        // With nearZ = 1, p.z = 3 and q.z = 0, s is 2/3 and the new point lands at depth 1. Colour
        // is interpolated by the same s to keep gradients in place.
        if (pIn != qIn) {
            float s = (nearZ - p.z) / (q.z - p.z);
            polyColour[m] = lerpColour(colour[i], colour[(i + 1) % 3], s);
            poly[m++] = Vec3::lerp(p, q, s);
        }
    }
    stats_.clipped++;
    if (m >= 3) emit(view, poly, m, polyColour, instance, out);
    return int(out.size() - before);
}

// Handles the instances with a negative order, without the tree: triangles are never split against
// each other, just sorted whole. They are relit on every draw with one flat normal per triangle,
// though vertex colours can still form a gradient.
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
            // Only the sign matters, so n need not be unit length here. A triangle with no area
            // gives 0 and is dropped too.
            if (Vec3::dot(n, wa - camera.position) >= 0) {
                stats_.backFacing++;
                continue;
            }
            Vec3 c[3] = {camera_[size_t(tri.a)], camera_[size_t(tri.b)], camera_[size_t(tri.c)]};
            Color colour[3];
            for (int k = 0; k < 3; ++k) {
                const Color base = cornerColour(mesh, tri, k) * inst.color;
                colour[k] = inst.unlit ? base : shade(base, n.normalized(), light);
            }
            // Remembers where this triangle's vertices start; the count is filled in after
            // drawing, since near clipping can turn 3 vertices into 6.
            Face f{inst.order, instDepth, (c[0].z + c[1].z + c[2].z) / 3, int(vertices_.size()), 0};
            f.count = drawTriangle(view, c, colour, int(k), vertices_);
            if (f.count > 0) faces_.push_back(f);
        }
    }
    // Lower order first, then the farther instance, then the farther triangle. Being stable, the
    // sort leaves ties in the order they were submitted, so they do not swap from frame to frame.
    std::stable_sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.instanceDepth != b.instanceDepth) return a.instanceDepth > b.instanceDepth;
        return a.depth > b.depth;
    });
    for (const Face& f : faces_)
        sorted_.insert(sorted_.end(), vertices_.begin() + f.first, vertices_.begin() + f.first + f.count);
}

// Walks the world instances alongside the entries of the last build and reports whether they still
// match. Meshes are compared by address and triangle count, not by their positions. A changed
// transform alone does not force a rebuild: the piece is drawn loose until it has rested for
// kSettleDraws draws. The + 1 counts the present draw, which drawWorld() adds to stillDraws only
// after this check.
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
    // Entries left over mean that instances have gone from the end of the list.
    return e != worldEntries_.size();
}

// Rebuilds everything that depends on where the still pieces stand: the entries, the baked
// openness, the tree and the weights of its pieces. Moving instances get an entry as well, to keep
// the numbering whole, but add no triangles. This is the costly step, so it runs only when
// worldChanged() asks for it.
void MeshDrawer::buildWorld(std::span<const MeshInstance> instances) {
    worldEntries_.clear();
    worldTriangles_.clear();
    meshTriangleWorld_.clear();
    std::vector<Vec3> vertices;
    std::vector<BspTree::Triangle> triangles;
    // Every still piece hides light from the others.
    occlusion_.clear();
    // Counts moving pieces as well, so a blocker's number equals its index in worldEntries_ once
    // the second loop has filled it. All blockers must be in before that loop, which asks for
    // openness.
    int entries = 0;
    for (const MeshInstance& inst : instances) {
        if (!isWorld(inst)) continue;
        if (!inst.moves)
            occlusion_.addBlocker(inst.model, inst.mesh->boundsMin(), inst.mesh->boundsMax(), entries,
                                  inst.cutaway);
        entries++;
    }
    // Corners of one vertex with one normal share their openness: worked out once.
    struct Baked {
        Vec3 normal;
        AmbientOcclusion::Openness open;
        int next; // of the same vertex, or -1
    };
    // The entries for one vertex form a linked list inside baked, starting at bakedHead[vertex]. A
    // flat-shaded box has three normals at each of its 8 vertices, so 24 values are worked out for
    // its 36 triangle corners.
    std::vector<Baked> baked;
    std::vector<int> bakedHead;
    for (const MeshInstance& inst : instances) {
        if (!isWorld(inst)) continue;
        const Mesh& mesh = *inst.mesh;
        int entry = int(worldEntries_.size());
        Vec3 pivot = inst.model.transformPoint((mesh.boundsMin() + mesh.boundsMax()) * 0.5f);
        const int firstMeshTriangle = int(meshTriangleWorld_.size());
        worldEntries_.push_back({inst.mesh, inst.model, inst.order, mesh.triangles.size(), pivot, inst.moves,
                                 inst.model, 0, firstMeshTriangle});
        // Slots start at -1, meaning no world triangle; they stay so for moving pieces and for
        // triangles without area.
        meshTriangleWorld_.resize(meshTriangleWorld_.size() + mesh.triangles.size(), -1);
        if (inst.moves) continue;
        float flip = det3(inst.model) < 0 ? -1.0f : 1.0f;
        int base = int(vertices.size());
        for (const Vec3& p : mesh.positions)
            vertices.push_back(inst.model.transformPoint(p));
        world_.assign(vertices.begin() + base, vertices.end());
        smooth_.compute(mesh, world_, flip, cornerNormals_);
        baked.clear();
        bakedHead.assign(mesh.positions.size(), -1);
        for (size_t t = 0; t < mesh.triangles.size(); ++t) {
            const MeshTriangle& tri = mesh.triangles[t];
            const Vec3 &wa = world_[size_t(tri.a)], &wb = world_[size_t(tri.b)], &wc = world_[size_t(tri.c)];
            Vec3 n = Vec3::cross(wb - wa, wc - wa) * flip;
            if (n.lengthSq() <= 0) continue;
            // worldTriangles_.size() is the index this triangle will get from the push_back at the
            // end of the loop body. The same number goes to the tree as its source, so nothing may
            // be pushed in between.
            meshTriangleWorld_[size_t(firstMeshTriangle) + t] = int(worldTriangles_.size());
            triangles.push_back({base + tri.a, base + tri.b, base + tri.c, int(worldTriangles_.size()),
                                 inst.order, mesh.convex ? entry : -1});
            WorldTriangle w{entry, n.normalized(), {wa, wb, wc}, {}, {}, {}};
            const int corners[3] = {tri.a, tri.b, tri.c};
            for (int k = 0; k < 3; ++k) {
                w.color[k] = cornerColour(mesh, tri, k);
                w.cornerNormal[k] = cornerNormals_[t * 3 + size_t(k)];
                if (inst.unlit) continue;
                const size_t v = size_t(corners[k]);
                int found = bakedHead[v];
                // A dot product above 0.9999 means the normals are within about 0.8 degrees, close
                // enough to share one value.
                while (found >= 0 && Vec3::dot(baked[size_t(found)].normal, w.cornerNormal[k]) <= 0.9999f)
                    found = baked[size_t(found)].next;
                if (found < 0) {
                    stats_.baked++;
                    w.open[k] = occlusion_.at(w.p[k], w.cornerNormal[k], entry);
                    baked.push_back({w.cornerNormal[k], w.open[k], bakedHead[v]});
                    bakedHead[v] = int(baked.size()) - 1;
                } else {
                    w.open[k] = baked[size_t(found)].open;
                }
            }
            worldTriangles_.push_back(w);
        }
    }
    // The vertices are moved into the tree, and cutting can add more. From here on piece indices
    // refer to tree_.vertices(), not to the local list.
    tree_.build(std::move(vertices), triangles);
    // Each piece's corners as points of the triangle it was cut from.
    const std::vector<Vec3>& cut = tree_.vertices();
    const std::vector<BspTree::Triangle>& pieces = tree_.pieces();
    pieceLight_.resize(pieces.size());
    // Weights depend on geometry alone, so they are stored here and a later change of light needs
    // just a mix per corner.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const BspTree::Triangle& piece = pieces[i];
        const WorldTriangle& w = worldTriangles_[size_t(piece.source)];
        const int corners[3] = {piece.a, piece.b, piece.c};
        for (int k = 0; k < 3; ++k)
            pieceLight_[i].weights[k] = barycentric(cut[size_t(corners[k])], w.p[0], w.p[1], w.p[2]);
    }
    built_ = true;
    // The stored colours belong to the old pieces; clearing the flag makes the next lightPieces()
    // compute them afresh.
    lit_ = false;
    stats_.rebuilt = true;
}

// Picks for each corner the openness that fits what is hidden now. Up to two blockers that can be
// cut away are named per corner by entry number, and bit r of mask is set when blocker r is
// hidden. With removable = {7, -1} and entry 7 cut away, mask is 1 and open[1] is used. cutAway_
// must already be filled for this draw.
void MeshDrawer::openCorners() {
    cornerOpen_.resize(worldTriangles_.size() * 3);
    for (size_t t = 0; t < worldTriangles_.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const AmbientOcclusion::Openness& o = worldTriangles_[t].open[k];
            int mask = 0;
            for (int r = 0; r < 2; ++r)
                if (o.removable[r] >= 0 && cutAway_[size_t(o.removable[r])]) mask |= 1 << r;
            cornerOpen_[t * 3 + size_t(k)] = o.open[mask];
        }
}

// Recomputes the colours of the tree's pieces if the light, an instance colour, or a cutaway or
// unlit flag has changed since the last time, or the tree was rebuilt. The camera matters only
// through what it cuts away, so moving it usually costs nothing here.
void MeshDrawer::lightPieces(std::span<const MeshInstance> instances, const DirectionalLight& light) {
    const size_t entries = entryInstance_.size();
    // Per entry: cut away, and shown in its own colours.
    litFlags_.resize(entries);
    for (size_t e = 0; e < entries; ++e)
        litFlags_[e] = char(cutAway_[e] | (instances[size_t(entryInstance_[e])].unlit ? 2 : 0));
    // The size test has to pass before the loop below, which reads litColour_ by entry.
    bool same = lit_ && litColour_.size() == entries && litCut_ == litFlags_ &&
                litWith_.direction == light.direction && litWith_.color == light.color &&
                litWith_.intensity == light.intensity && litWith_.ambient == light.ambient;
    for (size_t e = 0; same && e < entries; ++e)
        same = litColour_[e] == instances[size_t(entryInstance_[e])].color;
    if (same) return;
    openCorners();
    lit_ = true;
    litWith_ = light;
    litCut_ = litFlags_;
    litColour_.resize(entries);
    for (size_t e = 0; e < entries; ++e)
        litColour_[e] = instances[size_t(entryInstance_[e])].color;
    cornerLit_.resize(worldTriangles_.size() * 3);
    for (size_t t = 0; t < worldTriangles_.size(); ++t) {
        const WorldTriangle& w = worldTriangles_[t];
        const MeshInstance& inst = instances[size_t(entryInstance_[size_t(w.entry)])];
        for (size_t k = 0; k < 3; ++k) {
            const Color base = w.color[k] * inst.color;
            cornerLit_[t * 3 + k] =
                inst.unlit ? base : shade(base, w.cornerNormal[k], light, cornerOpen_[t * 3 + k]);
        }
    }
    const std::vector<BspTree::Triangle>& pieces = tree_.pieces();
    // Light is worked out at the corners of the uncut triangles and then mixed for each piece. A
    // corner made by a cut thus gets the colour the whole triangle would have there, and no seam
    // shows.
    pieceLit_.resize(pieces.size() * 3);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Color* corners = &cornerLit_[size_t(pieces[i].source) * 3];
        for (size_t k = 0; k < 3; ++k)
            pieceLit_[i * 3 + k] = mix(corners, pieceLight_[i].weights[k]);
    }
}

// Adds the front-facing triangles of one moved or moving instance, in world space, to the lists
// merged into the tree walk. Their light is computed on every draw. cornerOpen_ must be up to
// date, so lightPieces() has to run first.
void MeshDrawer::gatherLoose(const View& view, const MeshInstance& inst, int instance, int entry,
                             const DirectionalLight& light) {
    const Camera3D& camera = *view.camera;
    const Mesh& mesh = *inst.mesh;
    const WorldEntry& w = worldEntries_[size_t(entry)];
    float flip = det3(inst.model) < 0 ? -1.0f : 1.0f;
    world_.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        world_[i] = inst.model.transformPoint(mesh.positions[i]);
    smooth_.compute(mesh, world_, flip, cornerNormals_);
    // Back faces are dropped before the tree sees them: they would never be drawn.
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        const MeshTriangle& tri = mesh.triangles[t];
        stats_.triangles++;
        const Vec3 &wa = world_[size_t(tri.a)], &wb = world_[size_t(tri.b)], &wc = world_[size_t(tri.c)];
        Vec3 n = Vec3::cross(wb - wa, wc - wa) * flip;
        if (Vec3::dot(n, wa - camera.position) >= 0 || n.lengthSq() <= 0) {
            stats_.backFacing++;
            continue;
        }
        // A built piece that moves for a moment (a pop) keeps the light baked for it.
        const int built = w.moves ? -1 : meshTriangleWorld_[size_t(w.firstMeshTriangle) + t];
        LooseSource source{instance, {wa, wb, wc}, {}};
        for (int k = 0; k < 3; ++k) {
            const Color base = cornerColour(mesh, tri, k) * inst.color;
            // Pieces flagged as moving were never baked and count as fully open, as do triangles
            // that had no area at build time.
            const float open = built >= 0 ? cornerOpen_[size_t(built) * 3 + size_t(k)] : 1.0f;
            source.color[k] = inst.unlit ? base : shade(base, cornerNormals_[t * 3 + size_t(k)], light, open);
        }
        BspTree::Loose l;
        l.p[0] = wa;
        l.p[1] = wb;
        l.p[2] = wc;
        // Loose triangle and source are pushed together, so this index finds the whole triangle
        // again after the tree has cut it into fragments.
        l.source = int(looseSources_.size());
        l.solid = mesh.convex ? entry : -1;
        looseTriangles_.push_back(l);
        looseSources_.push_back(source);
    }
}

// Order matters: the entries are brought up to date, then the cutaway and loose flags are set,
// then light is computed from those flags, then loose triangles are gathered using that light, and
// only then is the tree walked. entryInstance_, cutAway_ and loose_ run parallel to worldEntries_.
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
        // Two comparisons with different aims: w.model is where the piece was built in, and
        // decides whether it is loose; w.lastModel is where it stood in the previous draw, and
        // decides whether it is resting. A piece that pops and returns to its built place stops
        // being loose at once, without a rebuild.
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
    }
    lightPieces(instances, light);
    for (size_t entry = 0; entry < entryInstance_.size(); ++entry)
        if (loose_[entry] && !cutAway_[entry]) {
            const int k = entryInstance_[entry];
            gatherLoose(view, instances[size_t(k)], k, int(entry), light);
        }
    stats_.loose = int(looseTriangles_.size());
    const std::vector<Vec3>& vertices = tree_.vertices();
    // Each tree vertex is transformed once here, however many pieces share it.
    treeCamera_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        treeCamera_[i] = camera.toCameraSpace(vertices[i]);
    const std::vector<BspTree::Triangle>& pieces = tree_.pieces();
    stats_.pieces = int(pieces.size());
    tree_.backToFront(camera.position, looseTriangles_, walkOrder_);
    const std::vector<BspTree::Fragment>& fragments = tree_.fragments();
    for (int p : walkOrder_) {
        // Numbers from 0 up are pieces of the tree; negative ones are fragments of loose
        // triangles, stored as the complement so that fragment 0 can be told from piece 0.
        // Fragment 3 arrives as -4.
        if (p < 0) {
            const BspTree::Fragment& f = fragments[size_t(~p)];
            const LooseSource& source = looseSources_[size_t(f.source)];
            Vec3 c[3] = {camera.toCameraSpace(f.p[0]), camera.toCameraSpace(f.p[1]),
                         camera.toCameraSpace(f.p[2])};
            Color colour[3];
            for (int k = 0; k < 3; ++k)
                colour[k] = mix(source.color, barycentric(f.p[k], source.p[0], source.p[1], source.p[2]));
            drawTriangle(view, c, colour, source.instance, sorted_);
            continue;
        }
        const BspTree::Triangle& piece = pieces[size_t(p)];
        const WorldTriangle& source = worldTriangles_[size_t(piece.source)];
        // A loose entry is still in the tree at its old place; skipping it there prevents it from
        // being drawn twice.
        if (cutAway_[size_t(source.entry)] || loose_[size_t(source.entry)]) continue;
        stats_.triangles++;
        // Any corner of the piece will do, since the piece lies in its source triangle's plane.
        // Loose triangles had this test in gatherLoose().
        if (Vec3::dot(source.normal, vertices[size_t(piece.a)] - camera.position) >= 0) {
            stats_.backFacing++;
            continue;
        }
        int instance = entryInstance_[size_t(source.entry)];
        const Color* colour = &pieceLit_[size_t(p) * 3];
        Vec3 c[3] = {treeCamera_[size_t(piece.a)], treeCamera_[size_t(piece.b)],
                     treeCamera_[size_t(piece.c)]};
        drawTriangle(view, c, colour, instance, sorted_);
    }
}

// Draws the backdrop and then the world over it. Scratch lists are emptied first, while the tree,
// entries and light survive from one call to the next. With keepWorld the world is drawn between
// beginCachedLayer() and endCachedLayer(); otherwise both parts go out in a single drawRaw() call.
void MeshDrawer::draw(Renderer& r, const Camera3D& camera, std::span<const MeshInstance> instances,
                      const DirectionalLight& light, bool keepWorld) {
    stats_ = {};
    faces_.clear();
    vertices_.clear();
    sorted_.clear();
    recorded_.clear();
    // Half the view's height at depth 1: a field of view of 90 degrees gives 1. The clamp stays
    // clear of 180 degrees, where the tangent of the half angle blows up.
    float t = std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * kDegToRad * 0.5f);
    View view{&camera, t * camera.aspect(), t, r.size(), r.pixelBias()};
    drawBackdrop(view, instances, light);
    if (keepWorld) {
        // The backdrop has to go out before the layer begins, to stay out of it, and sorted_ is
        // emptied so that it is not drawn again with the world.
        if (!sorted_.empty()) r.drawRaw(sorted_.data(), int(sorted_.size()));
        sorted_.clear();
        r.beginCachedLayer();
    }
    drawWorld(view, instances, light);
    if (!sorted_.empty()) r.drawRaw(sorted_.data(), int(sorted_.size()));
    if (keepWorld) r.endCachedLayer();
}

} // namespace wn
