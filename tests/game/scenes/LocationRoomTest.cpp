// The room builder's draw order on a small room of its own: a rug with a chair
// standing on its far half, drawn through the software rasteriser.
#include "game/scenes/LocationRoom.h"
#include "LocationFixture.h"
#include "engine/render/Camera3D.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/story/LocationData.h"

namespace {

LocationPart flatPart(LocationPart::Shape shape, wn::Vec3 size, wn::Vec3 at, wn::Color colour) {
    LocationPart p;
    p.shape = shape;
    p.size = size;
    p.at = at;
    p.color = colour;
    return p;
}

} // namespace

TEST_F(LocationFixture, FlatPiecesOnTheFloorAreDrawnUnderWhatStandsOnThem) {
    const wn::Color floorColour{0, 1, 0, 1}, rugColour{0, 0, 1, 1}, chairColour{1, 0, 0, 1};
    // The rug's centre is nearer the camera than the chair's, which stands on its far half.
    struct Case {
        const char* name;
        LocationPart rug;
    } cases[] = {
        {"plane rug", flatPart(LocationPart::Shape::Plane, {3, 1, 3}, {0, 0.01f, 0}, rugColour)},
        {"thin box rug", flatPart(LocationPart::Shape::Box, {3, 0.02f, 3}, {0, 0.01f, 0}, rugColour)},
        {"thin cylinder rug",
         flatPart(LocationPart::Shape::Cylinder, {3, 0.02f, 3}, {0, 0.01f, 0}, rugColour)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocationData d;
        LocationPart floor = flatPart(LocationPart::Shape::Plane, {12, 1, 12}, {}, floorColour);
        floor.kind = LocationPart::Kind::Floor;
        d.room.push_back(floor);
        LocationFurniture rug;
        rug.furniture_name = "Rug";
        rug.shadow = false;
        rug.parts.push_back(c.rug);
        LocationFurniture chair;
        chair.furniture_name = "Chair";
        chair.shadow = false;
        chair.at = {0, 0, 1.2f};
        chair.parts.push_back(flatPart(LocationPart::Shape::Box, {1, 1, 1}, {0, 0.5f, 0}, chairColour));
        d.furniture = {rug, chair};

        wn::Scene scene("RoomOrder", engine.context());
        LocationRoom::build(scene, d);
        std::vector<wn::MeshInstance> instances;
        for (wn::MeshRenderer* m : scene.findObjectsOfType<wn::MeshRenderer>()) {
            if (m->order < 0) continue; // the sky
            wn::MeshInstance inst{m->mesh.get(), m->transform().localToWorldMatrix(), m->color};
            inst.order = m->order;
            inst.unlit = true;
            instances.push_back(inst);
        }
        // From the front, looking at the chair's foot: the ray meets the chair's
        // front face before the rug behind it.
        wn::Camera3D cam;
        cam.position = {0, 3, -4};
        cam.rotation = wn::Quat::lookRotation(wn::Vec3{0, 0, 1.2f} - cam.position);
        cam.fieldOfView = 60;
        cam.nearClip = 0.1f;
        cam.setViewport(64, 64);
        auto r = wn::Renderer::createSoftware(64, 64);
        ASSERT_NE(r, nullptr);
        r->beginFrame(wn::Color{0.1f, 0.2f, 0.3f, 1});
        wn::MeshDrawer drawer;
        drawer.draw(*r, cam, instances);
        wn::Color at = r->readPixel(32, 32);
        EXPECT_NEAR(at.r, 1, 0.05f) << at.r << "," << at.g << "," << at.b;
        EXPECT_NEAR(at.b, 0, 0.05f) << at.r << "," << at.g << "," << at.b;
        // The rug itself shows in front of the chair.
        wn::Color front = r->readPixel(32, 48);
        EXPECT_NEAR(front.b, 1, 0.05f) << front.r << "," << front.g << "," << front.b;
    }
}
