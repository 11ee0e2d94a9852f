// The lounge as the game builds it, lit as a player sees it: its floor darker
// where the walls meet it and in their corner than out in the open, the three
// moods still telling apart, and the light baked when the room is built, not
// drawn from scratch each frame.
#include "LocationFixture.h"
#include "engine/render/Camera3D.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLight.h"

#include <cmath>

namespace {

std::vector<wn::MeshInstance> worldOf(wn::Scene& scene, std::vector<wn::MeshRenderer*>& renderers) {
    std::vector<wn::MeshInstance> list;
    renderers = scene.findObjectsOfType<wn::MeshRenderer>();
    for (wn::MeshRenderer* m : renderers) {
        wn::MeshInstance inst{m->mesh.get(), m->transform().localToWorldMatrix(), m->color};
        inst.cutaway = m->cutaway;
        inst.outward = m->outward;
        inst.order = m->order;
        inst.unlit = m->unlit;
        inst.moves = m->moves;
        list.push_back(inst);
    }
    return list;
}

float brightness(wn::Color c) {
    return (c.r + c.g + c.b) / 3;
}

struct Bounds {
    wn::Vec3 lo, hi;
};

Bounds worldBounds(const wn::MeshRenderer& m) {
    Bounds b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    const wn::Vec3 a = m.mesh->boundsMin(), z = m.mesh->boundsMax();
    for (int i = 0; i < 8; ++i) {
        wn::Vec3 c = m.transform().transformPoint({i & 1 ? z.x : a.x, i & 2 ? z.y : a.y, i & 4 ? z.z : a.z});
        b.lo = {std::min(b.lo.x, c.x), std::min(b.lo.y, c.y), std::min(b.lo.z, c.z)};
        b.hi = {std::max(b.hi.x, c.x), std::max(b.hi.y, c.y), std::max(b.hi.z, c.z)};
    }
    return b;
}

struct LoungeLight : LocationFixture {
    std::vector<wn::MeshRenderer*> renderers;
    std::vector<wn::MeshInstance> instances;
    wn::Camera3D cam;
    int floorIndex = -1;
    wn::Vec3 inside{1e9f, 0, 1e9f}; // the inner faces of the standing walls, once known

    void openFurnished() {
        open("decor1");
        wn::SceneObject* furniture = find("Furniture");
        ASSERT_NE(furniture, nullptr);
        for (const auto& piece : furniture->children()) {
            piece->setActive(true);
            if (!piece->children().empty()) piece->children().front()->setActive(true);
        }
        if (wn::SceneObject* dust = find("Dust")) dust->setActive(false);
        instances = worldOf(*engine.scenes().activeScene(), renderers);
        for (size_t i = 0; i < renderers.size(); ++i)
            if (renderers[i]->object().name() == "Floor") floorIndex = int(i);
        ASSERT_GE(floorIndex, 0);
        // The room's own camera angle: the walls at +x and +z stand, the others are cut away.
        const wn::Vec3 target{0, 0.9f, 0}, offset{-12, 12.6f, -10};
        cam.position = target + offset;
        cam.rotation = wn::Quat::lookRotation(-offset);
        cam.fieldOfView = 46;
        cam.nearClip = 0.2f;
        cam.farClip = 300;
        cam.setViewport(540, 960);
    }
    wn::DirectionalLight mood(const std::string& name) {
        wn::SceneObject* o = find("RoomLights/" + name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<wn::SceneLight>()->light : wn::DirectionalLight{};
    }
    // The colour drawn at the floor's corner nearest a point on its top, of the
    // corners on the room's side of the standing walls (the floor's edge lies under them).
    wn::Color floorAt(const wn::MeshDrawer& drawer, wn::Vec3 p, float* distance = nullptr) const {
        float best = 1e9f;
        wn::Color out;
        for (const wn::MeshDrawer::DrawnTriangle& t : drawer.drawnTriangles()) {
            if (t.instance != floorIndex) continue;
            for (int k = 0; k < 3; ++k) {
                const wn::Vec3 c = cam.fromCameraSpace(t.corners[k]);
                if (c.x > inside.x + 1e-3f || c.z > inside.z + 1e-3f) continue;
                float d = (c - p).length();
                if (d < best) {
                    best = d;
                    out = t.colors[k];
                }
            }
        }
        if (distance) *distance = best;
        return out;
    }
};

TEST_F(LoungeLight, TheFloorIsDarkerAlongTheWallsAndInTheirCornerThanInTheOpen) {
    openFurnished();
    ASSERT_FALSE(HasFatalFailure());
    auto r = wn::Renderer::createSoftware(540, 960);
    ASSERT_NE(r, nullptr);
    wn::MeshDrawer drawer;
    drawer.recordTriangles(true);
    drawer.draw(*r, cam, instances, mood("CleanLights"));

    const Bounds floor = worldBounds(*renderers[size_t(floorIndex)]);
    const float top = floor.hi.y;
    // The inner faces of the two standing walls.
    wn::SceneObject* back = find("Room/WallBack");
    wn::SceneObject* right = find("Room/WallRight");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(right, nullptr);
    const float backZ = worldBounds(*back->getComponent<wn::MeshRenderer>()).lo.z;
    const float rightX = worldBounds(*right->getComponent<wn::MeshRenderer>()).lo.x;
    inside = {rightX, 0, backZ};

    // Open floor: the drawn floor corner farthest from every other solid piece's box.
    std::vector<Bounds> solids;
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (int(i) == floorIndex || instances[i].order < 0 || !renderers[i]->object().activeInHierarchy())
            continue;
        const Bounds b = worldBounds(*renderers[i]);
        if (b.hi.y - b.lo.y >= 0.05f) solids.push_back(b); // rugs, joints, shadows lie flat
    }
    wn::Vec3 open{};
    float openest = -1;
    for (const wn::MeshDrawer::DrawnTriangle& t : drawer.drawnTriangles()) {
        if (t.instance != floorIndex) continue;
        for (int k = 0; k < 3; ++k) {
            const wn::Vec3 p = cam.fromCameraSpace(t.corners[k]);
            if (std::fabs(p.y - top) > 0.01f) continue;
            float nearest = 1e9f;
            for (const Bounds& b : solids) {
                const float dx = std::max({b.lo.x - p.x, 0.0f, p.x - b.hi.x});
                const float dz = std::max({b.lo.z - p.z, 0.0f, p.z - b.hi.z});
                nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
            }
            if (nearest > openest) {
                openest = nearest;
                open = p;
            }
        }
    }
    ASSERT_GT(openest, 1.0f) << "no open floor found";
    float d = 0;
    const float openLight = brightness(floorAt(drawer, open));
    const float corner = brightness(floorAt(drawer, {rightX, top, backZ}, &d));
    EXPECT_LT(d, 0.35f); // a drawn floor corner in the room's corner (the tree cuts the floor where rugs and shadows lie in it)
    const float alongBack = brightness(floorAt(drawer, {open.x, top, backZ}, &d));
    EXPECT_LT(d, 0.35f);
    EXPECT_LT(alongBack, openLight - 0.04f) << "open " << openLight;
    EXPECT_LT(corner, alongBack - 0.02f) << "open " << openLight;
}

TEST_F(LoungeLight, TheThreeMoodsStayApartAndTheLightIsBakedOnlyWhenTheRoomChanges) {
    openFurnished();
    ASSERT_FALSE(HasFatalFailure());
    auto r = wn::Renderer::createSoftware(540, 960);
    ASSERT_NE(r, nullptr);
    wn::MeshDrawer drawer;
    drawer.recordTriangles(true);
    const wn::Vec3 spot{0.5f, 0.02f, 0.5f};
    std::vector<wn::Color> seen;
    int bakes = 0;
    for (const char* name : {"DustyLight", "CleanLights", "Lights"}) {
        SCOPED_TRACE(name);
        drawer.draw(*r, cam, instances, mood(name));
        bakes += drawer.stats().baked > 0;
        seen.push_back(floorAt(drawer, spot));
    }
    EXPECT_EQ(bakes, 1); // the first draw built and baked the room; the moods changed only the light
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) {
            const wn::Color &a = seen[i], &b = seen[j];
            EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.03f)
                << "moods " << i << " and " << j;
        }
    // Turning the camera bakes nothing; a piece taken away bakes the room again.
    cam.position = cam.position + wn::Vec3{6, 0, 0};
    drawer.draw(*r, cam, instances, mood("CleanLights"));
    EXPECT_EQ(drawer.stats().baked, 0);
    instances.pop_back();
    drawer.draw(*r, cam, instances, mood("CleanLights"));
    EXPECT_TRUE(drawer.stats().rebuilt);
    EXPECT_GT(drawer.stats().baked, 0);
}

} // namespace
