/*
 * Gives the physics tests an empty scene, builders for circle and box colliders, and a frame()
 * that runs one whole engine step. A test places objects, attaches Contacts with a log from
 * newLog(), calls frame() and compares the lines. Nothing is detected between building and the
 * next frame().
 */
#pragma once
// A live scene stepped the way the app does it: trigger overlaps before update.
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace wn::test {

// Writes "enter:Other" / "exit:Other" for every trigger call it gets.
struct Contacts : Component {
    // Not owned: the log must outlive the component, which still writes while its scene is torn
    // down.
    std::vector<std::string>* out;
    explicit Contacts(std::vector<std::string>* o) : out(o) {}
    void onTriggerEnter2D(Collider2D& other) override { out->push_back("enter:" + other.object().name()); }
    void onTriggerExit2D(Collider2D& other) override { out->push_back("exit:" + other.object().name()); }
};

struct PhysicsWorld : ::testing::Test {
    EngineContext ctx;
    Physics2D physics;
    // Declared before the scenes: their teardown still reports exits into these.
    std::deque<std::vector<std::string>> logs;
    // Takes ctx, so it has to come after it; being last, it is also destroyed first, while physics
    // and the logs still exist.
    SceneManager scenes{ctx};

    // A deque keeps references to earlier logs valid when another one is added, which a vector
    // would not.
    std::vector<std::string>& newLog() { return logs.emplace_back(); }

    PhysicsWorld() {
        log::setEchoToStderr(false);
        scenes.registerScene("Test", [](Scene&) {});
        scenes.loadSceneNow("Test");
    }
    ~PhysicsWorld() override { log::setEchoToStderr(true); }

    Scene& scene() { return *scenes.activeScene(); }

    // The order matters: the frame number advances before anything reads it, destroyed objects go
    // only after the end-of-frame work, and a scene switch waits until everything else has run.
    void frame() {
        ctx.time.frameCount++;
        ctx.clock.frame = ctx.time.frameCount;
        physics.step(scenes);
        scenes.forEachScene([](Scene& s) { s.runUpdate(); });
        scenes.forEachScene([](Scene& s) { s.runRoutines(); });
        scenes.forEachScene([](Scene& s) { s.runLateUpdate(); });
        scenes.forEachScene([](Scene& s) { s.runEndOfFrame(); });
        scenes.forEachScene([](Scene& s) { s.processDestroys(); });
        scenes.applyPendingSwitch();
    }

    // With a parent, the position is relative to that parent, so its rotation and scale apply too.
    SceneObject& circle(const std::string& name, Vec2 at, float radius, bool trigger = true,
                        SceneObject* parent = nullptr) {
        SceneObject& o = parent ? parent->addChild(name) : scene().createObject(name);
        o.transform().setLocalPosition(Vec3{at, 0});
        o.addComponent<CircleCollider2D>(radius, trigger);
        return o;
    }
    SceneObject& box(const std::string& name, Vec2 at, Vec2 size, bool trigger = true,
                     SceneObject* parent = nullptr) {
        SceneObject& o = parent ? parent->addChild(name) : scene().createObject(name);
        o.transform().setLocalPosition(Vec3{at, 0});
        o.addComponent<BoxCollider2D>(size, trigger);
        return o;
    }
};

} // namespace wn::test
