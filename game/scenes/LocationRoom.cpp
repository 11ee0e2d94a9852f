#include "game/scenes/LocationRoom.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/story/Clouds_Rotation.h"
#include "game/story/FollowMainCamera.h"
#include "game/story/LocationData.h"
#include "game/story/OrbitCamera.h"
#include "game/story/RoomFraming.h"
#include "game/story/RoomLights.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace wn;

namespace {

// The sky and clouds are a backdrop drawn first; the room is drawn in exact
// order, and these layers only decide between faces in one plane: a flat thing
// lying on the floor (rug, lawn, floor boards) is pressed into the floor's own
// plane and shows over it, the one that stood higher over the lower, a shadow
// over all of them.
enum Order {
    kSkyDome = -2,
    kClouds = -1,
    kFloor = 0,
    kWall = 3,
    kProp = 4,
    kCeiling = 5,
    kOnFloor = 10, // plus the height of its top in millimetres
    kShadow = 200
};

// A floor or wall at least this long both ways is tiled, so the light baked at
// its corners (darker along the walls and into the corners) has vertices to show on.
constexpr float kTiledFrom = 1.5f;

// The faces of a big floor or wall to tile: the floor's top, a room wall's
// inner side, both broad sides of a free-standing one. None for anything small.
unsigned tiledFaces(const LocationPart& p) {
    if (p.kind != LocationPart::Kind::Floor && p.kind != LocationPart::Kind::Wall) return 0;
    const float e[3] = {p.size.x, p.size.y, p.size.z};
    const int thin = e[0] <= e[1] && e[0] <= e[2] ? 0 : e[1] <= e[2] ? 1 : 2;
    if (e[(thin + 1) % 3] < kTiledFrom || e[(thin + 2) % 3] < kTiledFrom) return 0;
    const unsigned minus = 1u << (thin * 2), plus = 1u << (thin * 2 + 1);
    if (p.kind == LocationPart::Kind::Floor) return thin == 1 ? unsigned(Mesh::kPlusY) : minus | plus;
    if (p.outward) {
        const float o[3] = {p.outward->x, p.outward->y, p.outward->z};
        if (o[thin] > 0.5f) return minus;
        if (o[thin] < -0.5f) return plus;
    }
    return minus | plus;
}

std::shared_ptr<Mesh> unitMesh(const LocationPart& p) {
    switch (p.shape) {
    case LocationPart::Shape::Box:
        if (const unsigned faces = tiledFaces(p)) {
            const std::vector<float> cuts[3] = {Mesh::gradedCuts(p.size.x), Mesh::gradedCuts(p.size.y),
                                                Mesh::gradedCuts(p.size.z)};
            return std::make_shared<Mesh>(Mesh::tiledBox({1, 1, 1}, cuts, faces));
        }
        return std::make_shared<Mesh>(Mesh::box({1, 1, 1}));
    case LocationPart::Shape::Cylinder:
        return std::make_shared<Mesh>(Mesh::cylinder(0.5f, 1, p.segments ? p.segments : 14));
    case LocationPart::Shape::Wedge:
        return std::make_shared<Mesh>(Mesh::wedge({1, 1, 1}));
    case LocationPart::Shape::Sphere:
        return std::make_shared<Mesh>(Mesh::sphere(0.5f, p.segments ? p.segments : 10, 6));
    case LocationPart::Shape::Plane:
        return std::make_shared<Mesh>(Mesh::plane({1, 1}));
    }
    return nullptr;
}

// Rotation applied y, then x, then z, as the file format says.
Quat partRotation(Vec3 deg) {
    return Quat::axisAngle({0, 1, 0}, deg.y) * Quat::axisAngle({1, 0, 0}, deg.x) *
           Quat::axisAngle({0, 0, 1}, deg.z);
}

// Contact shadows lie in the floor's plane, on the shadow layer over everything else there.
constexpr Color kContactShadow{0.16f, 0.1f, 0.08f, 0.34f};

// A part whose turned bounds are at most this thick and whose underside is at
// most this high above the floor lies flat on it.
constexpr float kFlatThickness = 0.08f;

// Returns the height of the part's top above the floor when it lies flat on it.
std::optional<float> liesOnFloor(const LocationPart& p, float baseY) {
    Quat q = partRotation(p.rot);
    float half = p.shape == LocationPart::Shape::Plane ? 0 : 0.5f;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{(i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? half : -half) * p.size.y,
                    (i & 4 ? 0.5f : -0.5f) * p.size.z};
        float y = q.rotate(corner).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    if (hi - lo > kFlatThickness || baseY + p.at.y + lo > kFlatThickness) return std::nullopt;
    return baseY + p.at.y + hi;
}

MeshRenderer& addPart(SceneObject& parent, const LocationPart& p, const std::string& name, int order) {
    SceneObject& o = parent.addChild(name.empty() ? "Part" : name);
    const float baseY = parent.transform().position().y;
    // Only a part lying level (turned about the up axis alone) is pressed flat.
    std::optional<float> flatTop =
        order == kCeiling || p.rot.x != 0 || p.rot.z != 0 ? std::nullopt : liesOnFloor(p, baseY);
    o.transform().setLocalPosition(p.at);
    o.transform().setLocalRotation(partRotation(p.rot));
    o.transform().setLocalScale(p.size);
    if (flatTop) {
        // Pressed flat into the floor's plane: the layer keeps what stood higher
        // on top, and the room's sorting tree never has to cut a rug or a
        // floor board by every leg standing on it. Seen from above (the camera
        // never goes below the floor) only the few millimetres of its edge go.
        order = kOnFloor + int(std::lround(*flatTop * 1000));
        o.transform().setLocalPosition({p.at.x, -baseY, p.at.z});
        o.transform().setLocalScale({p.size.x, 0, p.size.z});
    }
    MeshRenderer& m = o.addComponent<MeshRenderer>(unitMesh(p), p.color);
    m.order = order;
    o.setLayer(parent.layer());
    return m;
}

// A part hanging on a wall is cut away with it: it takes the wall's outward
// side, turned into its own space (the drawer turns it back with the part's
// transform). Hanging on the room side of the wall, it goes a hair before the
// wall does, never after.
void hangOn(MeshRenderer& m, Vec3 wallOutward) {
    m.cutaway = true;
    m.outward = m.transform().localToWorldMatrix().inverse().transformVector(wallOutward);
}

DirectionalLight lightOf(const LocationData& d, const LightMood& m) {
    DirectionalLight l;
    l.direction = d.lightDirection.normalized();
    l.color = m.key;
    l.intensity = m.intensity;
    l.ambient = m.ambient;
    return l;
}

std::shared_ptr<const AnimatorController> furniturePop() {
    auto c = std::make_shared<AnimatorController>("Furniture");
    c->addState("Idle", AnimationClip("Idle", 0.1f));
    c->addState("overall_furniture_animation", AnimationClip::pop({}, 0.45f, 1.12f));
    return c;
}

ParticleSettings sparkleSettings(Color tint) {
    ParticleSettings s;
    s.looping = false;
    s.duration = 0.6f;
    s.rate = 0;
    s.bursts.push_back({0, 40});
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.1f;
    s.speedMin = 1.0f;
    s.speedMax = 2.6f;
    s.coneDeg = 80;
    s.gravity = {0, -1.5f};
    s.sizeStart = 0.22f;
    s.sizeEnd = 0;
    s.colorStart = tint;
    s.colorEnd = tint.withAlpha(0);
    return s;
}

// The sky's colour at a height y on the unit dome around the camera.
Color skyColour(Color top, Color bottom, float y) {
    return Color::lerp(top, bottom, clamp01((-y - 0.12f) * 2.0f));
}

std::shared_ptr<Mesh> skyDome(Color top, Color bottom) {
    // Ring angles, degrees above the horizon. Each vertex carries the sky's
    // colour at its height and the colour runs smoothly between them, so the
    // rings only need to follow the fade's curve: one at each end of the fade
    // (where the colour starts and stops changing) and a few through it.
    const float fadeStart = std::asin(-0.12f) / kDegToRad, fadeEnd = std::asin(-0.62f) / kDegToRad;
    std::vector<float> rings{90, 60, 30, 10, 3, 0, fadeStart};
    for (int i = 1; i < 8; ++i)
        rings.push_back(std::asin(-0.12f - 0.5f * float(i) / 8) / kDegToRad);
    for (float a : {fadeEnd, -50.0f, -60.0f, -75.0f, -90.0f})
        rings.push_back(a);
    constexpr int kSegments = 48;
    auto mesh = std::make_shared<Mesh>();
    for (float a : rings)
        for (int s = 0; s < kSegments; ++s) {
            float e = a * kDegToRad, around = 2 * kPi * float(s) / float(kSegments);
            mesh->addVertex({std::cos(e) * std::cos(around), std::sin(e), std::cos(e) * std::sin(around)});
            mesh->vertexColors.push_back(skyColour(top, bottom, std::sin(e)));
        }
    // Each triangle faces the centre, where the camera is.
    auto inward = [&](int a, int b, int c, Color colour) {
        const Vec3 &pa = mesh->positions[size_t(a)], &pb = mesh->positions[size_t(b)],
                   &pc = mesh->positions[size_t(c)];
        if (Vec3::dot(Vec3::cross(pb - pa, pc - pa), pa + pb + pc) > 0) std::swap(b, c);
        mesh->addTriangle(a, b, c, colour);
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const Color c = Color::white();
        for (int s = 0; s < kSegments; ++s) {
            int a = int(r) * kSegments + s, b = int(r) * kSegments + (s + 1) % kSegments;
            if (rings[r] < 90) inward(a, b, b + kSegments, c);
            if (rings[r + 1] > -90) inward(a, b + kSegments, a + kSegments, c);
        }
    }
    return mesh;
}

void buildSky(Scene& scene, const LocationData& d) {
    SceneObject& sky = scene.createObject("Sky");
    // A dome seen from inside, kept centred on the camera so its rings of equal
    // height are rings of equal angle above or below the horizon. The room is
    // seen from above, so the sky shows below the horizon too: blue just under
    // it, fading to the warm haze further down. The fade runs over many thin
    // shaded smoothly from ring to ring, so no ring's edge shows at any camera angle.
    SceneObject& domeObj = sky.addChild("SkyDome");
    domeObj.transform().setLocalScale({80, 80, 80});
    domeObj.addComponent<FollowMainCamera>();
    MeshRenderer& dm = domeObj.addComponent<MeshRenderer>(skyDome(d.skyTop, d.skyBottom));
    dm.order = kSkyDome;
    dm.unlit = true;

    SceneObject& clouds = sky.addChild("Clouds");
    clouds.addComponent<Clouds_Rotation>().Speed = d.cloudSpeed;
    auto puff = std::make_shared<Mesh>(Mesh::sphere(1, 10, 5));
    // Clouds drift below the floating room, where the looking-down camera sees them.
    const float height = d.openSky ? -6 : -9;
    for (int i = 0; i < 9; ++i) {
        float a = float(i) / 9 * 2 * kPi + 0.4f;
        SceneObject& c = clouds.addChild("Cloud" + std::to_string(i));
        c.transform().setLocalPosition({std::cos(a) * 38, height + float(i % 3) * 2.5f, std::sin(a) * 38});
        c.transform().setLocalRotation(Quat::axisAngle({0, 1, 0}, -a / kDegToRad));
        for (int k = 0; k < 3; ++k) {
            SceneObject& blob = c.addChild("Puff" + std::to_string(k));
            blob.transform().setLocalPosition({0, float(k == 1) * 1.2f, float(k - 1) * 3.2f});
            float s = k == 1 ? 3.4f : 2.4f;
            blob.transform().setLocalScale({s * 0.8f, s * 0.6f, s});
            MeshRenderer& m = blob.addComponent<MeshRenderer>(puff, d.cloudColor);
            m.order = kClouds;
            m.unlit = true;
        }
    }
}

} // namespace

LocationRoom::Built LocationRoom::build(Scene& scene, const LocationData& d) {
    Built out;
    buildSky(scene, d);

    // The three moods; the dim one is always on, the others take over when switched on.
    SceneObject& moods = scene.createObject("RoomLights");
    RoomLights& dusty = moods.addChild("DustyLight").addComponent<RoomLights>();
    dusty.light = lightOf(d, d.dusty);
    SceneObject& cleanObj = moods.addChild("CleanLights");
    RoomLights& clean = cleanObj.addComponent<RoomLights>();
    clean.light = lightOf(d, d.clean);
    clean.priority = 1;
    SceneObject& closingObj = moods.addChild("Lights");
    RoomLights& closing = closingObj.addComponent<RoomLights>();
    closing.light = lightOf(d, d.closing);
    closing.priority = 2;

    SceneObject& room = scene.createObject("Room");
    std::vector<Vec3> roomCorners; // of the floor and the walls, for the framing
    for (const LocationPart& p : d.room) {
        if (p.kind != LocationPart::Kind::Light)
            for (int i = 0; i < 8; ++i)
                roomCorners.push_back(p.at + Vec3{(i & 1 ? 0.5f : -0.5f) * p.size.x,
                                                  (i & 2 ? 0.5f : -0.5f) * p.size.y,
                                                  (i & 4 ? 0.5f : -0.5f) * p.size.z});
        int order = p.kind == LocationPart::Kind::Floor   ? kFloor
                    : p.kind == LocationPart::Kind::Light ? kCeiling
                                                          : kWall;
        MeshRenderer& m = addPart(room, p, p.name, order);
        if (p.outward) {
            m.cutaway = true;
            m.outward = *p.outward;
        }
        if (const LocationPart* wall = d.findWall(p.on)) hangOn(m, *wall->outward);
        Color dustyColour = p.dusty.value_or(p.color);
        m.color = dustyColour;
        dusty.paints.push_back({m.ref(), dustyColour, false});
        clean.paints.push_back({m.ref(), p.color, false});
        closing.paints.push_back({m.ref(), p.glow.value_or(p.color), p.glow.has_value()});
    }

    SceneObject& dust = scene.createObject("Dust");
    for (const LocationPart& p : d.dust)
        addPart(dust, p, p.name, kProp);
    out.dust = &dust;

    // The dust cloud of the cleaning and the sparkle when it clears.
    SceneObject& cloud = scene.createObject("DustCloud");
    cloud.transform().setPosition(d.camera.target);
    ParticleSystem& puffs = cloud.addComponent<ParticleSystem>();
    puffs.settings.rate = 70;
    puffs.settings.lifetimeMin = 0.6f;
    puffs.settings.lifetimeMax = 1.2f;
    puffs.settings.speedMin = 0.6f;
    puffs.settings.speedMax = 2.0f;
    puffs.settings.coneDeg = 180;
    puffs.settings.spawnRadius = 2.5f;
    puffs.settings.sizeStart = 0.9f;
    puffs.settings.sizeEnd = 1.8f;
    puffs.settings.colorStart = Color::rgb(0xb8aa98).withAlpha(0.8f);
    puffs.settings.colorEnd = Color::rgb(0xe8dccb).withAlpha(0);
    puffs.settings.additive = false;
    cloud.setActive(false);
    out.dustCloud = &cloud;

    SceneObject& shine = scene.createObject("CleanSparkles");
    shine.transform().setPosition(d.camera.target);
    ParticleSystem& sparkle = shine.addComponent<ParticleSystem>();
    sparkle.settings = sparkleSettings(Color::rgb(0xfff2c2));
    sparkle.settings.bursts = {{0, 90}};
    sparkle.settings.spawnRadius = 3;
    sparkle.playOnEnable = false;
    shine.setActive(false);
    out.afterCleaning = &sparkle;

    SceneObject& furnitureRoot = scene.createObject("Furniture");
    for (const LocationFurniture& f : d.furniture) {
        SceneObject& obj = furnitureRoot.addChild(f.furniture_name);
        obj.setTag(f.furniture_name);
        obj.setLayer(kFurnitureLayer);
        obj.transform().setLocalPosition(f.at);
        obj.transform().setLocalRotation(Quat::axisAngle({0, 1, 0}, f.rot_y));
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        // Bounds of the turned parts: a curtain rod lying along x is long in x, not in y.
        auto grow = [&](const LocationPart& p) {
            Quat q = partRotation(p.rot);
            for (int i = 0; i < 8; ++i) {
                Vec3 c =
                    p.at + q.rotate(Vec3{(i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? 0.5f : -0.5f) * p.size.y,
                                         (i & 4 ? 0.5f : -0.5f) * p.size.z});
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
            }
        };
        std::vector<const LocationPart*> glowing;
        if (!f.variants.empty()) {
            for (size_t v = 0; v < f.variants.size(); ++v) {
                SceneObject& var = obj.addChild(f.furniture_name + "_" + std::to_string(v + 1));
                var.setLayer(kFurnitureLayer);
                for (const LocationPart& p : f.variants[v].parts) {
                    MeshRenderer& m = addPart(var, p, p.name, kProp);
                    if (p.glow) closing.paints.push_back({m.ref(), *p.glow, true});
                    grow(p);
                }
                var.setActive(v == 0);
            }
        } else {
            SceneObject& look = obj.addChild(f.furniture_name + "_look");
            look.setLayer(kFurnitureLayer);
            for (const LocationPart& p : f.parts) {
                MeshRenderer& m = addPart(look, p, p.name, kProp);
                if (p.glow) closing.paints.push_back({m.ref(), *p.glow, true});
                grow(p);
            }
        }
        if (f.shadow) {
            // A soft patch the shape of the piece's footprint, darkest under it and
            // fading out just past its edge.
            SceneObject& sh = obj.addChild("Shadow");
            const Vec2 foot{hi.x - lo.x, hi.z - lo.z};
            const float feather = std::clamp(0.4f * std::min(foot.x, foot.y), 0.08f, 0.32f);
            // In the floor's plane, over whatever else lies there (kShadow).
            sh.transform().setLocalPosition({(lo.x + hi.x) / 2, 0, (lo.z + hi.z) / 2});
            sh.addComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::softPatch(
                                              foot + Vec2{feather, feather}, feather, kContactShadow)))
                .order = kShadow;
        }
        if (const LocationPart* wall = d.findWall(f.on))
            for (MeshRenderer* m : obj.getComponentsInChildren<MeshRenderer>(true))
                hangOn(*m, *wall->outward);
        obj.addComponent<BoxCollider>((lo + hi) * 0.5f, hi - lo);
        obj.addComponent<Animator>(furniturePop());
        SceneObject& sp = obj.addChild("Sparkles");
        sp.transform().setLocalPosition({0, (lo.y + hi.y) / 2, 0});
        ParticleSystem& ps = sp.addComponent<ParticleSystem>();
        ps.settings = sparkleSettings(Color::rgb(0xffd86b));
        ps.playOnEnable = false;
        out.furniture.push_back(&obj);
        out.sparkles.push_back(&ps);
    }

    SceneObject& target = scene.createObject("CameraTarget");
    target.transform().setPosition(d.camera.target);
    SceneObject& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    Camera& cam = camObj.addComponent<Camera>();
    cam.clearColor = d.skyBottom;
    cam.keepWorldLayer = true; // a still room is not drawn again while the clouds drift
    cam.farClip = 300;
    cam.nearClip = 0.2f;
    // The whole room in the part of the screen the heads-up bars leave free.
    const RoomFraming::Shot shot = RoomFraming::frame(d.camera, roomCorners, scene.context().screenWidth,
                                                      scene.context().screenHeight, cam.nearClip);
    cam.fieldOfView = shot.fieldOfView;
    const float distance = shot.distance;
    OrbitCamera& orbit = camObj.addComponent<OrbitCamera>();
    orbit.target = target.ref();
    orbit.smoothing = d.camera.smoothing;
    orbit.rotationSpeed = d.camera.rotation_speed;
    orbit.orbitButton = d.camera.orbit_button;
    orbit.minPitch = d.camera.min_pitch;
    orbit.maxPitch = d.camera.max_pitch;
    const Vec3 offset = RoomFraming::offsetFor(d.camera.yaw, d.camera.pitch, distance);
    camObj.transform().setPosition(d.camera.target + offset);
    camObj.transform().setRotation(Quat::lookRotation(-offset));
    out.camera = &orbit;

    cleanObj.setActive(false);
    closingObj.setActive(false);
    out.cleanLights = &cleanObj;
    out.closingLights = &closingObj;
    return out;
}
