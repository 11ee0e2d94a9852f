/*
 * Checks when 2D colliders count as touching, where UI colliders sit, what point and circle
 * queries return, and how the layer matrix filters contacts. The shape cases run from one table:
 * each builds colliders named A and B in a fresh scene, steps one frame and compares the answer
 * from both sides. The distances lie close to the limit, so a small error in a radius, an offset
 * or a parent's transform flips a result.
 */
#include "PhysicsWorld.h"

#include <functional>

using namespace wn;
using namespace wn::test;

namespace {

using OverlapTest = PhysicsWorld;

// Each case builds two colliders; the second is the moving "finger".
struct OverlapCase {
    const char* name;
    std::function<void(PhysicsWorld&)> build;
    bool touching;
};

TEST_F(OverlapTest, ShapesMeetOnlyWhereTheyReallyOverlap) {
    const OverlapCase cases[] = {
        {"circles apart",
         [](PhysicsWorld& w) {
             // The radii add up to 20, so a distance of 21 leaves a gap of 1, and 19 in the next
             // case overlaps by 1.
             w.circle("A", {0, 0}, 10);
             w.circle("B", {21, 0}, 10);
         },
         false},
        {"circles overlapping",
         [](PhysicsWorld& w) {
             w.circle("A", {0, 0}, 10);
             w.circle("B", {19, 0}, 10);
         },
         true},
        {"boxes apart",
         [](PhysicsWorld& w) {
             // Box sizes are full widths: the halves add up to 20, one less than the distance.
             w.box("A", {0, 0}, {20, 20});
             w.box("B", {0, 21}, {20, 20});
         },
         false},
        {"boxes overlapping",
         [](PhysicsWorld& w) {
             w.box("A", {0, 0}, {20, 20});
             w.box("B", {15, 15}, {20, 20});
         },
         true},
        {"circle at a box corner, bounds overlap only",
         [](PhysicsWorld& w) {
             // The corner (10, 10) is about 11.3 away from the centre (18, 18), more than the
             // radius of 10, although the circle's bounds start at 8.
             w.box("A", {0, 0}, {20, 20});
             w.circle("B", {18, 18}, 10);
         },
         false},
        {"circle on a box edge",
         [](PhysicsWorld& w) {
             // The nearest point of the box is (10, 0), 9 away from the centre.
             w.box("A", {0, 0}, {20, 20});
             w.circle("B", {19, 0}, 10);
         },
         true},
        {"offset moves the circle",
         [](PhysicsWorld& w) {
             // The offset brings the centre from 40 to 15, within the 20 that the radii allow.
             w.circle("A", {0, 0}, 10);
             w.circle("B", {40, 0}, 10).getComponent<CircleCollider2D>()->offset = {-25, 0};
         },
         true},
        {"box turned by its parent misses a point of its old bounds",
         [](PhysicsWorld& w) {
             SceneObject& holder = w.scene().createObject("Holder");
             holder.transform().setLocalEulerAngles({0, 0, 45});
             w.box("A", {0, 0}, {20, 20}, true, &holder);
             w.circle("B", {9, 9}, 1); // inside the upright square, outside the diamond
         },
         false},
        {"box turned by its parent reaches further along its diagonal",
         [](PhysicsWorld& w) {
             // The circle covers 13 to 14 on the x axis, which an upright box ending at 10 would
             // miss.
             SceneObject& holder = w.scene().createObject("Holder");
             holder.transform().setLocalEulerAngles({0, 0, 45});
             w.box("A", {0, 0}, {20, 20}, true, &holder);
             w.circle("B", {13.5f, 0}, 0.5f); // the corner now sits at 14.14 on the x axis
         },
         true},
        {"scaled parent grows the circle",
         [](PhysicsWorld& w) {
             // 20 + 10 reaches past the distance of 29; with the smaller scale it would be only 5
             // + 10.
             SceneObject& holder = w.scene().createObject("Holder");
             holder.transform().setLocalScale(Vec3{2, 0.5f, 1});
             w.circle("A", {0, 0}, 10, true, &holder); // radius 20: the larger scale wins
             w.circle("B", {29, 0}, 10);
         },
         true},
        {"letter on a rotated circle holder, kept upright",
         [](PhysicsWorld& w) {
             // A quarter turn takes the letter's (0, 300) to (-300, 0), so it sits at (200, 500)
             // and its right edge at 250. The circle around 255 reaches back to 245.
             SceneObject& ring = w.scene().createObject("Ring");
             ring.transform().setLocalPosition({500, 500, 0});
             SceneObject& slot = ring.addChild("Slot");
             slot.transform().setLocalEulerAngles({0, 0, 90});
             SceneObject& letter = w.box("A", {0, 300}, {100, 100}, true, &slot);
             letter.transform().setLocalEulerAngles({0, 0, -90});
             w.circle("B", {500 - 300 + 55, 500}, 10); // the slot's turn moved the letter to the left
         },
         true},
        {"two solid areas never report",
         [](PhysicsWorld& w) {
             // These circles do overlap; isTouching still has to say no, because neither is a
             // trigger.
             w.circle("A", {0, 0}, 10, false);
             w.circle("B", {5, 0}, 10, false);
         },
         false},
    };
    for (const OverlapCase& c : cases) {
        // The names A and B repeat in the table, so the old scene has to go before find can be
        // trusted to return this case's objects.
        scenes.loadSceneNow("Test"); // a fresh scene per case
        c.build(*this);
        frame();
        SceneObject* a = scene().find("A");
        SceneObject* b = scene().find("B");
        ASSERT_TRUE(a && b) << c.name;
        auto* ca = a->getComponent<Collider2D>();
        auto* cb = b->getComponent<Collider2D>();
        EXPECT_EQ(ca->isTouching(*cb), c.touching) << c.name;
        EXPECT_EQ(cb->isTouching(*ca), c.touching) << c.name;
        // separation is pure geometry and ignores isTrigger, so a solid pair is expected to
        // overlap here even though it does not touch. A new case with two solid colliders must
        // therefore place them overlapping.
        EXPECT_EQ(cb->worldShape().separation(ca->worldShape()) <= 0,
                  c.touching || (!ca->isTrigger && !cb->isTrigger))
            << c.name;
    }
}

TEST_F(OverlapTest, UiCollidersLiveInCanvasSpace) {
    SceneObject& canvas = scene().createObject("Canvas", true);
    // Half the size puts the bottom-left corner at (-540, -960); adding the anchored (100, 100)
    // gives the position queried below.
    canvas.rectTransform()->sizeDelta = {1080, 1920};
    SceneObject& letter = canvas.addChild("Letter");
    letter.rectTransform()->anchorMin = letter.rectTransform()->anchorMax = {0, 0}; // bottom-left corner
    letter.rectTransform()->anchoredPosition = {100, 100};
    letter.addComponent<CircleCollider2D>(50.0f, true);
    // The canvas centre is its origin, so the letter sits at (-440, -860).
    EXPECT_NE(physics.overlapPoint(scene(), {-440, -860}), nullptr);
    EXPECT_NE(physics.overlapPoint(scene(), {-440 + 49, -860}), nullptr);
    EXPECT_EQ(physics.overlapPoint(scene(), {100, 100}), nullptr);
}

TEST_F(OverlapTest, QueriesFindCollidersByPointAndCircleAndRespectMasks) {
    SceneObject& a = box("A", {0, 0}, {20, 20});
    SceneObject& b = circle("B", {30, 0}, 5, false);
    SceneObject& c = circle("C", {100, 0}, 5);
    c.setLayer(5);
    // This inactive circle would cover the first two query points and add a fourth hit to the
    // circle query if inactive objects were counted.
    circle("Off", {0, 0}, 50).setActive(false);
    EXPECT_EQ(physics.overlapPoint(scene(), {5, 5}), a.getComponent<Collider2D>());
    EXPECT_EQ(physics.overlapPoint(scene(), {30, 4}), b.getComponent<Collider2D>());
    EXPECT_EQ(physics.overlapPoint(scene(), {60, 0}), nullptr);

    // The query circle spans 4 to 96 on the x axis: it meets A up to 10, all of B, and C from 95.
    // B is solid, so queries do not require a trigger.
    auto hits = physics.overlapCircleAll(scene(), {50, 0}, 46);
    ASSERT_EQ(hits.size(), 3u);
    // Bit n of the mask stands for layer n; clearing bit 5 removes C.
    hits = physics.overlapCircleAll(scene(), {50, 0}, 46, ~(1u << 5));
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(physics.overlapPoint(scene(), {100, 0}, 1u << 0), nullptr);
    EXPECT_EQ(physics.overlapPoint(scene(), {100, 0}, 1u << 5), c.getComponent<Collider2D>());
}

TEST_F(OverlapTest, LayerMatrixKeepsFilteredLayersApart) {
    auto& got = newLog();
    SceneObject& finger = circle("Finger", {0, 0}, 10);
    finger.setLayer(3);
    finger.addComponent<Contacts>(&got);
    circle("Wall", {5, 0}, 10).setLayer(4);
    circle("Letter", {-5, 0}, 10).setLayer(3);
    physics.setLayerCollision(3, 4, false);
    // The pair was set as (3, 4) and is read as (4, 3), so the matrix has to be symmetric.
    EXPECT_FALSE(physics.layersCollide(4, 3));
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"enter:Letter"}));
}

} // namespace
