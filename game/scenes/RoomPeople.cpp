/*
 * Builds a figure for each speaker of a location out of a few shared primitive shapes, as a person
 * or as a cat. Empty objects serve as joints for the body, head and arm or tail, with scaled
 * pieces hung under them, and references to these joints go to the figure's RoomFigure component.
 * The same component receives the story handler, the home position and the places for individual
 * levels, so it has what it needs to move the figure after building is done.
 */
#include "game/scenes/RoomPeople.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/story/LocationData.h"
#include "game/story/RoomFigure.h"

#include <memory>

using namespace wn;

namespace {

// Drawn with the furniture and props.
constexpr int kPropOrder = 4;
// The room's layer of contact shadows, over the floor and rugs.
constexpr int kShadowOrder = 2;
constexpr Color kFeetShadow{0.16f, 0.1f, 0.08f, 0.3f};

// A soft patch on the floor under a figure, going where the figure goes.
void feetShadow(SceneObject& fig, Vec2 size) {
    // As a child of the figure the patch follows it and takes on its scale. It is lifted slightly
    // so that it does not lie in the same plane as the floor, and its draw order of 2 puts it
    // before the figure's own pieces at 4.
    SceneObject& sh = fig.addChild("Shadow");
    sh.transform().setLocalPosition({0, 0.012f, 0});
    MeshRenderer& r =
        sh.addComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::softPatch(size, 0.14f, kFeetShadow)));
    r.order = kShadowOrder;
    r.moves = true;
}

// One unit-sized mesh for each primitive, shared by every figure in the room; part() stretches it
// through the object's scale. Each renderer is given the shared pointer, so the meshes can outlast
// this local struct.
struct Shapes {
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(Mesh::box({1, 1, 1}));
    std::shared_ptr<Mesh> ball = std::make_shared<Mesh>(Mesh::sphere(0.5f, 10, 6));
    std::shared_ptr<Mesh> round = std::make_shared<Mesh>(Mesh::cylinder(0.5f, 1, 12));
    std::shared_ptr<Mesh> wedge = std::make_shared<Mesh>(Mesh::wedge({1, 1, 1}));
};

// Since the meshes measure 1 each way, size is the finished size in the parent's space and at is
// the centre: a torso 0.56 high at 0.99 reaches from 0.71 to 1.27. The scale is uneven, so a child
// put under a piece would be distorted; joints are separate unscaled objects for that reason.
SceneObject& part(SceneObject& parent, const std::string& name, const std::shared_ptr<Mesh>& mesh, Vec3 at,
                  Vec3 size, Color colour, Vec3 rotDeg = {}) {
    SceneObject& o = parent.addChild(name);
    o.transform().setLocalPosition(at);
    // The product turns about z first, then x, then y. With two or more angles set, another order
    // would give another pose.
    o.transform().setLocalRotation(Quat::axisAngle({0, 1, 0}, rotDeg.y) *
                                   Quat::axisAngle({1, 0, 0}, rotDeg.x) *
                                   Quat::axisAngle({0, 0, 1}, rotDeg.z));
    o.transform().setLocalScale(size);
    MeshRenderer& r = o.addComponent<MeshRenderer>(mesh, colour);
    r.order = kPropOrder;
    r.moves = true; // figures breathe and talk: sorted in each frame, never built into the room
    return o;
}

// A person about 1.55 tall, facing -z.
void person(SceneObject& fig, RoomFigure& rf, const SpeakerFace& f, const Shapes& s) {
    const Color trousers = Color::lerp(f.shirt, Color::rgb(0x3a2e3f), 0.65f);
    const Color shoes = Color::rgb(0x3a2e3f);
    // Side runs over -1 and 1, so one body of code makes both legs. They hang from the figure
    // itself and not from "Body", so the feet stay planted while the body moves.
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.09f * float(side);
        part(fig, side < 0 ? "LegLeft" : "LegRight", s.box, {x, 0.38f, 0}, {0.13f, 0.7f, 0.15f}, trousers);
        part(fig, side < 0 ? "ShoeLeft" : "ShoeRight", s.box, {x, 0.04f, -0.03f}, {0.14f, 0.08f, 0.22f},
             shoes);
    }
    SceneObject& body = fig.addChild("Body");
    part(body, "Torso", s.box, {0, 0.99f, 0}, {0.4f, 0.56f, 0.23f}, f.shirt);
    part(body, "Neck", s.round, {0, 1.3f, 0}, {0.1f, 0.08f, 0.1f}, f.skin);
    // Arms hang from the shoulders; the right one waves while they talk.
    SceneObject* right = nullptr;
    for (int side = -1; side <= 1; side += 2) {
        // An unscaled joint at shoulder height, with sleeve and hand below it. Turning it swings
        // the whole arm from the shoulder, not around the middle of the sleeve.
        SceneObject& shoulder = body.addChild(side < 0 ? "ArmLeft" : "ArmRight");
        shoulder.transform().setLocalPosition({0.26f * float(side), 1.23f, 0});
        part(shoulder, "Sleeve", s.box, {0, -0.13f, 0}, {0.11f, 0.28f, 0.13f}, f.shirt);
        part(shoulder, "Hand", s.box, {0, -0.36f, 0}, {0.09f, 0.2f, 0.1f}, f.skin);
        if (side > 0) right = &shoulder;
    }
    SceneObject& head = body.addChild("Head");
    // The joint sits just under the top of the neck, so the head turns from there and carries the
    // face, glasses and hair with it.
    head.transform().setLocalPosition({0, 1.33f, 0});
    part(head, "Face", s.ball, {0, 0.15f, 0}, {0.28f, 0.3f, 0.28f}, f.skin);
    for (int side = -1; side <= 1; side += 2)
        part(head, side < 0 ? "EyeLeft" : "EyeRight", s.box, {0.06f * float(side), 0.17f, -0.135f},
             {0.04f, 0.05f, 0.02f}, f.eyes);
    part(head, "Cheeks", s.box, {0, 0.1f, -0.128f}, {0.17f, 0.03f, 0.02f}, f.cheeks);
    if (f.glasses)
        part(head, "Glasses", s.box, {0, 0.17f, -0.15f}, {0.24f, 0.06f, 0.015f}, Color::rgb(0x3a2e3f));
    // A style that matches none of these names gives a figure without hair, not an error.
    if (f.hair_style == "bun") {
        part(head, "Hair", s.ball, {0, 0.22f, 0.02f}, {0.3f, 0.2f, 0.3f}, f.hair);
        part(head, "Bun", s.ball, {0, 0.34f, 0.06f}, {0.14f, 0.13f, 0.14f}, f.hair);
    } else if (f.hair_style == "short") {
        part(head, "Hair", s.box, {0, 0.25f, 0.02f}, {0.29f, 0.1f, 0.29f}, f.hair);
    } else if (f.hair_style == "long") {
        part(head, "Hair", s.ball, {0, 0.22f, 0.02f}, {0.3f, 0.2f, 0.3f}, f.hair);
        part(head, "HairBack", s.box, {0, 0.05f, 0.1f}, {0.3f, 0.34f, 0.1f}, f.hair);
    } else if (f.hair_style == "curly") {
        for (int i = 0; i < 5; ++i) {
            // Five curls stand from -0.12 to 0.12 in steps of 0.06, with every second one 0.02
            // higher to break up the line.
            const float x = -0.12f + 0.06f * float(i);
            part(head, "Curl" + std::to_string(i), s.ball, {x, 0.26f + 0.02f * float(i % 2), 0.03f},
                 {0.12f, 0.12f, 0.12f}, f.hair);
        }
        part(head, "Hair", s.ball, {0, 0.21f, 0.05f}, {0.3f, 0.18f, 0.26f}, f.hair);
    }
    rf.body = body.ref();
    rf.head = head.ref();
    rf.arm = right ? right->ref() : Ref<SceneObject>();
}

// A cat about 0.4 tall and 0.55 long, facing -z; its tail is what waves.
void cat(SceneObject& fig, RoomFigure& rf, const SpeakerFace& f, const Shapes& s) {
    // Unlike a person's, the cat's legs are part of "Body" and move with it.
    SceneObject& body = fig.addChild("Body");
    part(body, "Back", s.box, {0, 0.22f, 0.04f}, {0.2f, 0.18f, 0.44f}, f.skin);
    part(body, "Chest", s.box, {0, 0.2f, -0.14f}, {0.16f, 0.14f, 0.08f}, f.shirt);
    for (int i = 0; i < 4; ++i) {
        // Odd numbers go to the positive x side, and the first two legs to the front: leg 0 is at
        // (-0.06, -0.12) and leg 3 at (0.06, 0.2) in x and z.
        const float x = i % 2 ? 0.06f : -0.06f, z = i < 2 ? -0.12f : 0.2f;
        part(body, "Leg" + std::to_string(i), s.box, {x, 0.07f, z}, {0.06f, 0.14f, 0.06f}, f.skin);
    }
    SceneObject& tail = body.addChild("Tail");
    // The joint is at the top of the rear end, so the tail swings from its root; the piece itself
    // leans back by 35 degrees.
    tail.transform().setLocalPosition({0, 0.27f, 0.25f});
    part(tail, "TailPart", s.round, {0, 0.08f, 0.06f}, {0.05f, 0.22f, 0.05f}, f.skin, {35, 0, 0});
    SceneObject& head = body.addChild("Head");
    head.transform().setLocalPosition({0, 0.3f, -0.2f});
    part(head, "Face", s.ball, {0, 0.04f, 0}, {0.2f, 0.17f, 0.17f}, f.skin);
    part(head, "Muzzle", s.ball, {0, 0.0f, -0.075f}, {0.09f, 0.06f, 0.05f}, f.cheeks);
    for (int side = -1; side <= 1; side += 2) {
        part(head, side < 0 ? "EarLeft" : "EarRight", s.wedge, {0.055f * float(side), 0.14f, 0.01f},
             {0.06f, 0.08f, 0.03f}, f.skin, {-90, 0, 0});
        part(head, side < 0 ? "EyeLeft" : "EyeRight", s.box, {0.045f * float(side), 0.06f, -0.082f},
             {0.03f, 0.035f, 0.015f}, f.eyes);
    }
    // Fills the same three slots as person(), with the tail in place of the arm, so RoomFigure can
    // treat both kinds of figure alike.
    rf.body = body.ref();
    rf.head = head.ref();
    rf.arm = tail.ref();
}

} // namespace

// Reads the first entry of story_level_system through front(), so that list must not be empty. The
// figures keep the address of story, which therefore has to outlive them.
void RoomPeople::build(Scene& scene, const LocationData& d, Story_level_script_handler& story) {
    SceneObject& root = scene.createObject("People");
    Shapes shapes;
    const auto& levels = d.story.story_level_system.front().level_system;
    for (const LocationSpeaker& sp : d.speakers) {
        SceneObject& fig = root.addChild(sp.id);
        RoomFigure& rf = fig.addComponent<RoomFigure>();
        rf.id = sp.id;
        rf.story = &story;
        rf.home = sp.stand;
        // Collects a place for each level that names this speaker, in the order of the levels. A
        // speaker named in none keeps an empty list and has just the home position.
        for (const level_system& l : levels)
            for (const SpeakerStand& st : l.stand)
                if (st.id == sp.id) rf.levelPlaces.push_back({l.level, st.place});
        // The stand is a point on the floor plan, so its y becomes z in the room: (1.5, -2) puts
        // the figure at (1.5, 0, -2).
        fig.transform().setLocalPosition({sp.stand.at.x, 0, sp.stand.at.y});
        // The hair style doubles as the switch between the two kinds of figure.
        if (sp.face.hair_style == "cat") {
            // A little larger than life, so the cat reads from the room's camera.
            fig.transform().setLocalScale({1.25f, 1.25f, 1.25f});
            cat(fig, rf, sp.face, shapes);
            // The size is given before the figure's scale of 1.25, so this patch ends up 0.425 by
            // 0.775 on the floor.
            feetShadow(fig, {0.34f, 0.62f});
        } else {
            person(fig, rf, sp.face, shapes);
            feetShadow(fig, {0.6f, 0.45f});
        }
    }
}
