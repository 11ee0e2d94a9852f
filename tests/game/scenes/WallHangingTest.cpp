// What hangs on a wall (curtains, pictures, wall shelves, lanterns) goes with
// the wall when the camera looks at it from outside and the wall is cut away,
// and comes back with it.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera3D.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/story/LocationData.h"
#include "game/story/RoomFraming.h"
#include "tests/support/ShippedRooms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct WallHangingTest : wn::test::ShippedRoomsTest {
    // A camera round the room's target on the side the wall faces (or the
    // opposite one), wide enough to see the whole room.
    static wn::Camera3D cameraFacing(const LocationData& d, wn::Vec3 outward, bool outside) {
        wn::Vec3 dir = outside ? outward : outward * -1.0f;
        float yaw = std::atan2(-dir.x, -dir.z) / wn::kDegToRad;
        wn::Vec3 offset = RoomFraming::offsetFor(yaw, d.camera.pitch, 25);
        wn::Camera3D cam;
        cam.position = d.camera.target + offset;
        cam.rotation = wn::Quat::lookRotation(offset * -1.0f);
        cam.fieldOfView = 100;
        cam.nearClip = 0.2f;
        cam.setViewport(64, 64);
        return cam;
    }
    // Draws the meshes of `root` and under it (hidden variants too) and returns the drawer's count.
    static wn::MeshDrawer::Stats draw(const wn::SceneObject& root, const wn::Camera3D& cam) {
        std::vector<wn::MeshInstance> instances;
        std::vector<wn::MeshRenderer*> meshes = root.getComponentsInChildren<wn::MeshRenderer>(true);
        for (wn::MeshRenderer* m : meshes) {
            wn::MeshInstance inst{m->mesh.get(), m->transform().localToWorldMatrix(), m->color};
            inst.cutaway = m->cutaway;
            inst.outward = m->outward;
            inst.order = m->order;
            instances.push_back(inst);
        }
        auto r = wn::Renderer::createSoftware(64, 64);
        EXPECT_NE(r, nullptr);
        wn::MeshDrawer drawer;
        if (r) drawer.draw(*r, cam, instances);
        return drawer.stats();
    }
};

} // namespace

TEST_F(WallHangingTest, PiecesOnAWallAreCutAwayWithIt) {
    bool lounge_curtains = false;
    for (const char* room : wn::test::kShippedRooms) {
        SCOPED_TRACE(room);
        const LocationData d = wn::test::shippedStory(room);
        std::string why;
        ASSERT_TRUE(engine.scenes().loadSceneNow(room, &why)) << why;
        engine.step(1.0 / 60.0);
        wn::Scene& scene = *engine.scenes().activeScene();
        struct Hanging {
            std::string path, wall;
        };
        std::vector<Hanging> pieces;
        for (const LocationFurniture& f : d.furniture)
            if (!f.on.empty()) pieces.push_back({"Furniture/" + f.furniture_name, f.on});
        for (const LocationPart& p : d.room)
            if (!p.on.empty()) pieces.push_back({"Room/" + p.name, p.on});
        for (const Hanging& h : pieces) {
            SCOPED_TRACE(h.path + " on " + h.wall);
            wn::SceneObject* piece = scene.findPath(h.path);
            wn::SceneObject* wall = scene.findPath("Room/" + h.wall);
            ASSERT_NE(piece, nullptr);
            ASSERT_NE(wall, nullptr);
            const wn::Vec3 outward = *d.findWall(h.wall)->outward;
            wn::Camera3D outside = cameraFacing(d, outward, true), inside = cameraFacing(d, outward, false);
            // Seen from outside the wall is cut, and nothing on it is drawn...
            ASSERT_EQ(draw(*wall, outside).cutAway, 1);
            wn::MeshDrawer::Stats cut = draw(*piece, outside);
            EXPECT_EQ(cut.drawn, 0);
            EXPECT_GT(cut.cutAway, 0);
            // ...seen from the room's other side the wall stands and so does the piece.
            ASSERT_EQ(draw(*wall, inside).cutAway, 0);
            EXPECT_GT(draw(*piece, inside).drawn, 0);
            if (std::string(room) == "decor1" && h.path == "Furniture/Curtains") lounge_curtains = true;
        }
    }
    EXPECT_TRUE(lounge_curtains) << "the lounge's curtains hang on no wall";
}
