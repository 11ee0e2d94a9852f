// The lounge as the game builds it, every piece of furniture and the dust shown
// at once, drawn from cameras all round the room: no drawn triangle may be
// covered by one that lies behind it. The back wall's windows are sunk into the
// wall, and furniture stands in furniture, so a centre-depth sort gets this wrong.
#include "LocationFixture.h"
#include "engine/render/Camera3D.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/support/DrawOrderCheck.h"

#include <cmath>

namespace {

std::vector<wn::MeshInstance> worldOf(wn::Scene& scene) {
    std::vector<wn::MeshInstance> list;
    for (wn::MeshRenderer* m : scene.findObjectsOfType<wn::MeshRenderer>()) {
        wn::MeshInstance inst{m->mesh.get(), m->transform().localToWorldMatrix(), m->color};
        inst.cutaway = m->cutaway;
        inst.outward = m->outward;
        inst.order = m->order;
        inst.unlit = m->unlit;
        list.push_back(inst);
    }
    return list;
}

// A camera on a 540 x 960 window at `target + offset`, looking at `target`, with a 46 degree lens.
wn::Camera3D roomCamera(wn::Vec3 target, wn::Vec3 offset) {
    wn::Camera3D cam;
    cam.position = target + offset;
    cam.rotation = wn::Quat::lookRotation(-offset);
    cam.fieldOfView = 46;
    cam.nearClip = 0.2f;
    cam.farClip = 300;
    cam.setViewport(540, 960);
    return cam;
}

} // namespace

TEST_F(LocationFixture, TheLoungeIsDrawnBackToFrontFromEveryAngle) {
    open("decor1");
    wn::Scene& scene = *engine.scenes().activeScene();
    wn::SceneObject* furniture = find("Furniture");
    ASSERT_NE(furniture, nullptr);
    for (const auto& piece : furniture->children()) {
        piece->setActive(true);
        if (!piece->children().empty()) piece->children().front()->setActive(true);
    }
    std::vector<wn::MeshInstance> instances = worldOf(scene);

    auto r = wn::Renderer::createSoftware(540, 960);
    ASSERT_NE(r, nullptr);
    wn::MeshDrawer drawer;
    drawer.recordTriangles(true);
    const wn::Vec3 target{0, 0.9f, 0};
    struct View {
        float yaw, pitch, distance;
    } views[] = {{36, 38, 20.5f},  {0, 38, 20.5f},   {90, 25, 20.5f}, {160, 55, 20.5f},
                 {215, 15, 20.5f}, {300, 70, 20.5f}, {20, 12, 12.0f}, {250, 40, 9.0f}};
    for (const View& v : views) {
        SCOPED_TRACE(testing::Message()
                     << "yaw " << v.yaw << " pitch " << v.pitch << " distance " << v.distance);
        float yaw = v.yaw * wn::kDegToRad, pitch = v.pitch * wn::kDegToRad;
        wn::Vec3 offset{-std::sin(yaw) * std::cos(pitch) * v.distance, std::sin(pitch) * v.distance,
                        -std::cos(yaw) * std::cos(pitch) * v.distance};
        const wn::Camera3D cam = roomCamera(target, offset);
        drawer.draw(*r, cam, instances);
        // The sky and the clouds are a backdrop behind everything; the room is what is checked.
        wn::test::DrawOrderFaults faults = wn::test::findDrawOrderFaults(
            cam, drawer.drawnTriangles(), [&](int i) { return instances[size_t(i)].order >= 0; });
        EXPECT_GT(faults.pairsCompared, 0);
        EXPECT_EQ(faults.wrong, 0) << faults.first;
    }
}

// A piece of furniture that appears and pops (grows past its size and settles)
// is sorted in loose while it grows: the room's tree is built when it appears
// and once more after it has settled, never for the frames in between, and the
// room stays in order while it pops.
TEST_F(LocationFixture, APoppingPieceIsSortedInWithoutBuildingTheRoomAgainEachFrame) {
    open("decor1");
    wn::Scene& scene = *engine.scenes().activeScene();
    wn::SceneObject* furniture = find("Furniture");
    ASSERT_NE(furniture, nullptr);
    ASSERT_FALSE(furniture->children().empty());
    wn::SceneObject& piece = *furniture->children().front();
    // The people breathe, so they are always sorted in loose: only the furniture counts here.
    if (wn::SceneObject* people = find("People")) people->setActive(false);

    auto r = wn::Renderer::createSoftware(540, 960);
    ASSERT_NE(r, nullptr);
    wn::MeshDrawer drawer;
    const wn::Camera3D cam = roomCamera({0, 0.9f, 0}, {-12, 12.6f, -10});
    drawer.draw(*r, cam, worldOf(scene));

    piece.setActive(true);
    if (!piece.children().empty()) piece.children().front()->setActive(true);
    piece.getComponent<wn::Animator>()->play("overall_furniture_animation");
    int rebuilds = 0, lastRebuild = -1, looseDraws = 0;
    for (int frame = 0; frame < 90; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        frames(1);
        std::vector<wn::MeshInstance> instances = worldOf(scene);
        drawer.recordTriangles(frame % 6 == 3);
        drawer.draw(*r, cam, instances);
        if (drawer.stats().rebuilt) {
            rebuilds++;
            lastRebuild = frame;
        }
        looseDraws += drawer.stats().loose > 0;
        if (frame % 6 == 3) {
            wn::test::DrawOrderFaults faults = wn::test::findDrawOrderFaults(
                cam, drawer.drawnTriangles(), [&](int i) { return instances[size_t(i)].order >= 0; });
            EXPECT_EQ(faults.wrong, 0) << faults.first;
        }
    }
    // Built when it appears, and once where it came to rest: 0.45 s of popping
    // is 27 frames, and the settled build comes after them.
    EXPECT_LE(rebuilds, 2);
    EXPECT_GT(lastRebuild, 27);
    EXPECT_GT(looseDraws, 20);
    drawer.draw(*r, cam, worldOf(scene));
    EXPECT_FALSE(drawer.stats().rebuilt);
    EXPECT_EQ(drawer.stats().loose, 0);
}
