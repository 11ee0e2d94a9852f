// Every room at every window shape players have, as the room opens: the whole
// floor is on screen and clear of the heads-up bars, and every task button sits
// on the piece of furniture it belongs to.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/LocationScene.h"
#include "game/story/Button_position_wrt_3dModel.h"
#include "game/story/LocationData.h"
#include "tests/support/ShippedRooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// One window size to test, in pixels; the name only labels failures through SCOPED_TRACE.
struct Shape {
    const char* name;
    int width, height;
};
// Sizes are chosen to hit the ratio in the name: 540 / 1170 and 9 / 19.5 are both about 0.46.
// Three are taller than wide and the last is wider than tall, so framing has to hold in both
// directions.
constexpr Shape kShapes[] = {
    {"9:16", 540, 960}, {"9:19.5", 540, 1170}, {"3:4", 768, 1024}, {"16:9", 1280, 720}};
// What the heads-up canvas keeps on screen over the room.
const char* const kHudPieces[] = {"KeyCounter",     "Title",      "RoomProgress", "MenuButton",
                                  "SettingsButton", "PriceBadge", "PlayButton"};

// A UI object's rectangle in screen pixels (y up).
wn::Rect screenRect(wn::SceneObject& o) {
    // The rectangle is rebuilt from two opposite corners, which is enough only while the element
    // is not rotated on screen. Its layout must be up to date, so callers run ensureLayout first.
    wn::RectTransform* rt = o.rectTransform();
    wn::Rect r = rt->rect();
    wn::Vec2 a = wn::UiSystem::worldToScreen(o, rt->transformPoint(wn::Vec3(r.min())));
    wn::Vec2 b = wn::UiSystem::worldToScreen(o, rt->transformPoint(wn::Vec3(r.max())));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The screen rectangle (pixels, y up) a box of an object's space covers.
wn::Rect projectedBounds(const wn::Camera& cam, const wn::SceneObject& obj, const wn::BoxCollider& box) {
    // The limits start inside out, so the first corner replaces both of them whatever its
    // coordinates are.
    wn::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side on one axis: i = 5 (binary 101) gives +x, -y, +z. The half
        // sizes are applied in the object's own space, before its transform, so its rotation and
        // scale carry over to the corner.
        wn::Vec3 corner =
            box.center + wn::Vec3{(i & 1 ? 0.5f : -0.5f) * box.size.x, (i & 2 ? 0.5f : -0.5f) * box.size.y,
                                  (i & 4 ? 0.5f : -0.5f) * box.size.z};
        wn::Vec3 s = cam.camera3D().worldToScreen(obj.transform().transformPoint(corner));
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    // Rect takes a position and a size, not two corners. The result encloses the projected box, so
    // it can be larger than the box's visible outline.
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace

TEST(RoomFraming, EveryRoomShowsItsFloorAndTasksAtEveryScreenShape) {
    wn::log::setEchoToStderr(false);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        // The window size is part of the engine's configuration, so each shape gets an engine of
        // its own, shut down before the next one is built.
        wn::Engine engine(wn::test::shippedRoomsConfig(shape.width, shape.height));
        std::string why;
        ASSERT_TRUE(engine.init(&why)) << why;
        LocationScene::registerAll(engine);
        const wn::Rect screen{0, 0, float(shape.width), float(shape.height)};
        for (const char* room : wn::test::kShippedRooms) {
            SCOPED_TRACE(room);
            const LocationData d = wn::test::shippedStory(room);
            ASSERT_TRUE(engine.scenes().loadSceneNow(room, &why)) << why;
            // Three steps of 1/60 s, 0.05 s in all, run the scene before anything is measured, so
            // the positions are those of a room that has just opened.
            for (int k = 0; k < 3; ++k)
                engine.step(1.0 / 60.0);
            wn::Scene& scene = *engine.scenes().activeScene();
            wn::Camera* cam = wn::Camera::main(scene);
            ASSERT_NE(cam, nullptr);

            std::vector<wn::Rect> hud;
            for (const char* piece : kHudPieces) {
                wn::SceneObject* o = scene.findPath(std::string("HUD/Hud/") + piece);
                ASSERT_NE(o, nullptr) << piece;
                engine.ui().ensureLayout(*o);
                // Pushed in the order of kHudPieces, so an index into hud also names the piece in
                // the failure message below.
                hud.push_back(screenRect(*o));
            }
            // The floor's top corners.
            wn::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            // A room may have several floor parts; they are merged into one rectangle in x and z.
            // A part at x = 1 with size 6 spans -2 to 4. Only hi.y is used for height: the top of
            // the highest part.
            for (const LocationPart& p : d.room)
                if (p.kind == LocationPart::Kind::Floor) {
                    lo = {std::min(lo.x, p.at.x - p.size.x / 2), 0, std::min(lo.z, p.at.z - p.size.z / 2)};
                    hi = {std::max(hi.x, p.at.x + p.size.x / 2), std::max(hi.y, p.at.y + p.size.y / 2),
                          std::max(hi.z, p.at.z + p.size.z / 2)};
                }
            // Bit 0 of i picks the x side and bit 1 the z side, so i = 2 is (lo.x, hi.z). A flat
            // rectangle in front of the camera projects to a convex shape, so four corners on
            // screen put the whole floor on screen. The bars are compared with these corners only.
            for (int i = 0; i < 4; ++i) {
                wn::Vec3 corner{i & 1 ? hi.x : lo.x, hi.y, i & 2 ? hi.z : lo.z};
                wn::Vec3 s = cam->camera3D().worldToScreen(corner);
                EXPECT_TRUE(screen.contains(s.xy())) << "floor corner " << i << " at " << s.x << "," << s.y;
                for (size_t h = 0; h < hud.size(); ++h)
                    EXPECT_FALSE(hud[h].contains(s.xy()))
                        << "floor corner " << i << " under " << kHudPieces[h] << " at " << s.x << "," << s.y;
            }

            for (const LocationTask& t : d.level_with_tasks) {
                // A task without a target has no piece of furniture to sit on, so there is nothing
                // to compare.
                if (t.target.empty()) continue;
                SCOPED_TRACE("task " + std::to_string(t.lvl) + " on " + t.target);
                // Buttons are found by the task's lvl, not by its place in the list: lvl 3 is
                // Task3.
                wn::SceneObject* button = scene.findPath("HUD/Hud/Tasks/Task" + std::to_string(t.lvl));
                wn::SceneObject* piece = scene.findPath("Furniture/" + t.target);
                ASSERT_NE(button, nullptr);
                ASSERT_NE(piece, nullptr);
                auto* pin = button->getComponent<Button_position_wrt_3dModel>();
                auto* box = piece->getComponent<wn::BoxCollider>();
                ASSERT_NE(pin, nullptr);
                ASSERT_NE(box, nullptr);
                // A task not offered yet is placed as it will be when it is.
                pin->pin();
                // Has to follow pin(), so that the centre read next belongs to the pinned place.
                engine.ui().ensureLayout(*button);
                wn::Vec2 at;
                ASSERT_TRUE(engine.ui().objectScreenCenter(*button, at));
                wn::Rect bounds = projectedBounds(*cam, *piece, *box);
                EXPECT_TRUE(bounds.contains(at))
                    << "button at " << at.x << "," << at.y << ", furniture " << bounds.x << "," << bounds.y
                    << " to " << bounds.max().x << "," << bounds.max().y;
            }
        }
        engine.shutdown();
    }
    wn::log::setEchoToStderr(true);
}

// The cleaning is the first thing a player taps in every room, while the people
// stand and talk: its button must not hide anyone's head, nor a head the button.
TEST(RoomFraming, TheCleaningButtonLeavesEveryHeadInSight) {
    wn::log::setEchoToStderr(false);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        wn::Engine engine(wn::test::shippedRoomsConfig(shape.width, shape.height));
        std::string why;
        ASSERT_TRUE(engine.init(&why)) << why;
        LocationScene::registerAll(engine);
        for (const char* room : wn::test::kShippedRooms) {
            SCOPED_TRACE(room);
            const LocationData d = wn::test::shippedStory(room);
            ASSERT_TRUE(engine.scenes().loadSceneNow(room, &why)) << why;
            for (int k = 0; k < 3; ++k)
                engine.step(1.0 / 60.0);
            wn::Scene& scene = *engine.scenes().activeScene();
            wn::Camera* cam = wn::Camera::main(scene);
            ASSERT_NE(cam, nullptr);
            ASSERT_FALSE(d.level_with_tasks.empty());
            // The first task in the list is taken to be the cleaning.
            const LocationTask& cleaning = d.level_with_tasks.front();
            wn::SceneObject* button = scene.findPath("HUD/Hud/Tasks/Task" + std::to_string(cleaning.lvl));
            ASSERT_NE(button, nullptr);
            // The pin is optional here, unlike in the test above: a button without one is measured
            // where the layout puts it.
            if (auto* pin = button->getComponent<Button_position_wrt_3dModel>()) pin->pin();
            engine.ui().ensureLayout(*button);
            const wn::Rect tap = screenRect(*button);
            for (const LocationSpeaker& sp : d.speakers) {
                wn::SceneObject* head = scene.findPath("People/" + sp.id + "/Body/Head");
                ASSERT_NE(head, nullptr) << sp.id;
                // One rectangle per speaker, grown over every mesh found for the head, so parts
                // that reach past the head itself count too.
                wn::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
                for (wn::MeshRenderer* m : head->getComponentsInChildren<wn::MeshRenderer>()) {
                    // Mesh bounds are in the mesh's own space, so each corner goes through that
                    // renderer's transform, not the head's.
                    const wn::Vec3 a = m->mesh->boundsMin(), b = m->mesh->boundsMax();
                    for (int i = 0; i < 8; ++i) {
                        wn::Vec3 corner{i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z};
                        wn::Vec3 s = cam->camera3D().worldToScreen(m->transform().transformPoint(corner));
                        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
                    }
                }
                // Two rectangles are apart when one ends before the other begins on at least one
                // axis. Touching edges count as apart: a button ending at x = 160 clears a head
                // starting at 160. With no mesh found, lo stays at 1e9 and the result is also
                // apart.
                const bool apart =
                    tap.max().x <= lo.x || hi.x <= tap.x || tap.max().y <= lo.y || hi.y <= tap.y;
                EXPECT_TRUE(apart) << sp.id << "'s head " << lo.x << "," << lo.y << " to " << hi.x << ","
                                   << hi.y << ", button " << tap.x << "," << tap.y << " to " << tap.max().x
                                   << "," << tap.max().y;
            }
        }
        engine.shutdown();
    }
    wn::log::setEchoToStderr(true);
}
