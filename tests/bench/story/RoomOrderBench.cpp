// The exact drawing order of a room: building its BSP tree (what a finished task,
// a chosen variant or the cleared dust costs once), and one frame of walking it
// while the camera orbits. Each of the five rooms is built with all of its
// furniture and dust shown at once; the 10x case adds nine more copies of the
// furniture on neighbouring plots, so the frame cost should grow about tenfold.
// A frame while a piece pops sorts its triangles into the tree instead of
// building it (a build of room 5 took ~58 ms a frame; the popping frame ~7 ms).
// Nothing is rasterised: what is measured is the mesh drawer's own work.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/scenes/LocationScene.h"
#include "tests/bench/support/BenchEngine.h"

#include "engine/render/Mesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace wn;

namespace {

using wn::bench::Draw;

// Each triangle cut into n x n smaller ones in its own plane, the colours kept,
// as a room lit per vertex might be built.
Mesh subdivided(const Mesh& m, int n) {
    Mesh out;
    out.convex = m.convex;
    for (const MeshTriangle& t : m.triangles) {
        Vec3 a = m.positions[size_t(t.a)], b = m.positions[size_t(t.b)], c = m.positions[size_t(t.c)];
        auto at = [&](int i, int j) { // i steps along a->b, j along a->c
            return out.addVertex(a + (b - a) * (float(i) / float(n)) + (c - a) * (float(j) / float(n)));
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                out.addTriangle(at(i, j), at(i + 1, j), at(i, j + 1), t.color);
                if (i + j + 1 < n) out.addTriangle(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), t.color);
            }
    }
    return out;
}

struct FurnishedRoom {
    std::unique_ptr<Engine> engine;
    std::vector<MeshInstance> instances;
    std::vector<size_t> firstPiece; // the instances of the first piece of furniture
    std::vector<std::unique_ptr<Mesh>> finer;

    // The floor cut n x n finer (the parts drawn at the floor's own layer).
    void subdivideFloor(int n) {
        for (MeshInstance& inst : instances)
            if (inst.order == 0) {
                finer.push_back(std::make_unique<Mesh>(subdivided(*inst.mesh, n)));
                inst.mesh = finer.back().get();
            }
    }
    // Triangles of the world that have an area, all the tree is given.
    int worldTriangles() const {
        int count = 0;
        for (const MeshInstance& i : instances) {
            if (i.order < 0 || !i.mesh) continue;
            for (const MeshTriangle& t : i.mesh->triangles) {
                Vec3 a = i.model.transformPoint(i.mesh->positions[size_t(t.a)]);
                Vec3 b = i.model.transformPoint(i.mesh->positions[size_t(t.b)]);
                Vec3 c = i.model.transformPoint(i.mesh->positions[size_t(t.c)]);
                count += Vec3::cross(b - a, c - a).lengthSq() > 0;
            }
        }
        return count;
    }

    // copies: how many times the furniture stands in the world (1 = the room as shipped).
    FurnishedRoom(int room, int copies) {
        engine =
            bench::startEngine(bench::benchConfig(Draw::Software, bench::sourceContent()), Draw::Software);
        LocationScene::registerAll(*engine);
        std::string why;
        engine->prefs().setString("once_in_life", "sds");
        if (!engine->scenes().loadSceneNow("decor" + std::to_string(room), &why)) std::abort();
        engine->step(1.0 / 60.0);
        Scene& scene = *engine->scenes().activeScene();
        SceneObject* furniture = scene.findPath("Furniture");
        if (!furniture) std::abort();
        for (const auto& piece : furniture->children()) {
            piece->setActive(true);
            if (!piece->children().empty()) piece->children().front()->setActive(true);
        }
        for (MeshRenderer* m : scene.findObjectsOfType<MeshRenderer>()) {
            MeshInstance inst{m->mesh.get(), m->transform().localToWorldMatrix(), m->color};
            inst.cutaway = m->cutaway;
            inst.outward = m->outward;
            inst.order = m->order;
            inst.unlit = m->unlit;
            instances.push_back(inst);
            bool isFurniture = false;
            for (Transform* t = &m->transform(); t; t = t->parent()) {
                isFurniture = isFurniture || t->object().name() == "Furniture";
                if (t->parent() && t->parent()->object().name() == "Furniture" &&
                    &t->object() == furniture->children().front().get())
                    firstPiece.push_back(instances.size() - 1);
            }
            for (int k = 1; isFurniture && k < copies; ++k) {
                MeshInstance copy = inst;
                copy.model = Mat4::translate({12.0f * float(k), 0, 0}) * inst.model;
                instances.push_back(copy);
            }
        }
    }
    Camera3D camera(float yawDeg) const {
        float yaw = yawDeg * kDegToRad, pitch = 38 * kDegToRad, distance = 20.5f;
        Vec3 offset{-std::sin(yaw) * std::cos(pitch) * distance, std::sin(pitch) * distance,
                    -std::cos(yaw) * std::cos(pitch) * distance};
        Camera3D cam;
        cam.position = Vec3{0, 0.9f, 0} + offset;
        cam.rotation = Quat::lookRotation(-offset);
        cam.fieldOfView = 46;
        cam.nearClip = 0.2f;
        cam.farClip = 300;
        cam.setViewport(540, 960);
        return cam;
    }
};

// Arg: the room, 1 to 5. A new drawer each time builds its tree on the first draw.
// Room 5 (10.3k triangles with an area): 38 ms and 7.7 pieces a triangle while
// rugs, shadows and floor joints stood a few millimetres proud of the floor and
// every leg's planes cut them; pressed into the floor's plane and the floor
// split off first, 18 ms and 3.3 pieces a triangle (the rest is mostly leaves
// of overlapping spheres and crossing beams, which must be cut).
void buildTree(benchmark::State& state, FurnishedRoom& room) {
    Renderer nothing(nullptr);
    Camera3D cam = room.camera(36);
    int pieces = 0;
    for (auto _ : state) {
        MeshDrawer drawer;
        drawer.draw(nothing, cam, room.instances);
        pieces = drawer.stats().pieces;
    }
    const int triangles = room.worldTriangles();
    state.counters["triangles"] = triangles;
    state.counters["pieces"] = pieces;
    state.counters["pieces_per_triangle"] = double(pieces) / std::max(triangles, 1);
}

void BM_RoomTreeBuild(benchmark::State& state) {
    FurnishedRoom room(int(state.range(0)), 1);
    buildTree(state, room);
}
BENCHMARK(BM_RoomTreeBuild)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// Arg: the room. The tree built again in the same drawer, as the game does
// when a task is done: a piece leaves the room and comes back each time, and
// the drawer's memory from the build before is reused.
void BM_RoomTreeRebuild(benchmark::State& state) {
    FurnishedRoom room(int(state.range(0)), 1);
    Renderer nothing(nullptr);
    Camera3D cam = room.camera(36);
    MeshDrawer drawer;
    drawer.draw(nothing, cam, room.instances);
    std::vector<MeshInstance> without(room.instances.begin(), room.instances.end() - 1);
    bool full = true;
    for (auto _ : state) {
        full = !full;
        drawer.draw(nothing, cam, full ? room.instances : without);
        if (!drawer.stats().rebuilt) state.SkipWithError("the tree was not built again");
    }
    state.counters["pieces"] = drawer.stats().pieces;
}
BENCHMARK(BM_RoomTreeRebuild)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The same with the floor cut 8 x 8 finer, as baked light per vertex may want
// it: the extra triangles lie in the planes the tree splits off first, so the
// build should grow by little more than their count.
void BM_RoomTreeBuildFineFloor(benchmark::State& state) {
    FurnishedRoom room(int(state.range(0)), 1);
    room.subdivideFloor(8);
    buildTree(state, room);
}
BENCHMARK(BM_RoomTreeBuildFineFloor)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// Args: the room, and how many copies of its furniture. The tree is built
// before timing; each frame turns the camera a little and walks it.
void BM_RoomFrame(benchmark::State& state) {
    FurnishedRoom room(int(state.range(0)), int(state.range(1)));
    Renderer nothing(nullptr);
    MeshDrawer drawer;
    drawer.draw(nothing, room.camera(36), room.instances);
    float yaw = 36;
    for (auto _ : state) {
        yaw += 1.5f;
        drawer.draw(nothing, room.camera(yaw), room.instances);
        if (drawer.stats().rebuilt) state.SkipWithError("the tree was built again for a still room");
    }
    state.counters["pieces"] = drawer.stats().pieces;
    state.counters["drawn"] = drawer.stats().drawn;
}
BENCHMARK(BM_RoomFrame)
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({4, 1})
    ->Args({5, 1})
    ->Args({5, 10})
    ->Args({1, 10})
    ->Unit(benchmark::kMillisecond);

// Arg: the room. Its first piece of furniture pops (grows and shrinks about its
// place) while the camera orbits: the pop is sorted into the still room's tree
// each frame, which must not be built again.
void BM_RoomFrameWhilePopping(benchmark::State& state) {
    FurnishedRoom room(int(state.range(0)), 1);
    Renderer nothing(nullptr);
    MeshDrawer drawer;
    drawer.draw(nothing, room.camera(36), room.instances);
    std::vector<Mat4> rest;
    for (size_t i : room.firstPiece)
        rest.push_back(room.instances[i].model);
    Vec3 centre = rest.empty() ? Vec3{} : rest.front().transformPoint({0, 0, 0});
    float yaw = 36, t = 0;
    for (auto _ : state) {
        yaw += 1.5f;
        t += 1.0f / 60;
        float s = 0.6f + 0.5f * std::fabs(std::sin(t * 7));
        Mat4 pop = Mat4::translate(centre) * Mat4::scale({s, s, s}) * Mat4::translate(-centre);
        for (size_t k = 0; k < room.firstPiece.size(); ++k)
            room.instances[room.firstPiece[k]].model = pop * rest[k];
        drawer.draw(nothing, room.camera(yaw), room.instances);
        if (drawer.stats().rebuilt) state.SkipWithError("the tree was built again for a moving piece");
    }
    state.counters["loose"] = drawer.stats().loose;
    state.counters["drawn"] = drawer.stats().drawn;
}
BENCHMARK(BM_RoomFrameWhilePopping)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

} // namespace
