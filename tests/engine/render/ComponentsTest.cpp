/*
 * Runs cameras, colliders, particle systems and the world renderer as components of a real Scene,
 * drawing into a 64 x 64 renderer whose pixels are read back. The fixture owns the renderer,
 * texture cache and random source, and the scene reaches them through raw pointers in a shared
 * EngineContext. Tests build objects with the helpers, then either query them directly, step time
 * with frame(), or call beginFrame and renderWorld before reading pixels.
 */
#include "PixelTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Physics3D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace wn {
namespace {

class RenderComponentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        renderer = test::makeRenderer(64, 64);
        textures = std::make_unique<TextureCache>(*renderer);
        // The context does not own these, so they are filled in before the scene is built and must
        // outlive it. The scene sees later edits to ctx too, which frame() and the tests that
        // change it rely on.
        ctx.renderer = renderer.get();
        ctx.textures = textures.get();
        ctx.random = &random;
        scene = std::make_unique<Scene>("Room", ctx);
    }
    void TearDown() override {
        // The scene goes first, while the renderer, textures and random source that ctx points to
        // are still alive.
        scene->unload();
        scene.reset();
    }
    Camera& addCamera(Vec3 at, Vec3 target, const std::string& name = "Camera") {
        SceneObject& o = scene->createObject(name);
        o.transform().setPosition(at);
        o.transform().lookAt(target);
        Camera& c = o.addComponent<Camera>();
        c.fieldOfView = 60;
        c.nearClip = 0.1f;
        return c;
    }
    // The collider's own centre is zero, so the box is centred on the object and reaches half of
    // size to each side of it.
    SceneObject& addBox(const std::string& name, Vec3 at, Vec3 size, int layer = 0) {
        SceneObject& o = scene->createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>(Vec3{}, size);
        return o;
    }
    // Time moves only here, so a test decides exactly how much game time passes; a dt of 0 stands
    // for a paused game.
    void frame(float dt = 1.0f / 60) {
        ctx.time.deltaTime = dt;
        ctx.time.time += dt;
        ctx.time.frameCount++;
        scene->runUpdate();
    }

    Random random{7};
    EngineContext ctx;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<Scene> scene;
};

TEST_F(RenderComponentsTest, CameraFollowsItsTransformAndTheSurfaceSize) {
    Camera& cam = addCamera({0, 5, -5}, {0, 0, 0});
    Vec3 v = cam.worldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-4);
    EXPECT_NEAR(v.y, 0.5f, 1e-4);
    // The eye is 5 up and 5 back from the origin, so the depth at the centre of the view is
    // sqrt(25 + 25) = 7.07.
    EXPECT_NEAR(v.z, std::sqrt(50.0f), 1e-3);
    Vec3 s = cam.worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 32, 1e-3); // the 64 x 64 renderer
    EXPECT_NEAR(s.y, 32, 1e-3);
    Vec3 back = cam.viewportToWorldPoint(v);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    Ray ray = cam.screenPointToRay({32, 32});
    EXPECT_NEAR(Vec3::dot(ray.direction, cam.transform().forward()), 1, 1e-5);

    cam.object().transform().setPosition({10, 5, -5});
    EXPECT_NEAR(cam.worldToViewportPoint({10, 0, 0}).x, 0.5f, 1e-4); // moved with the object
    // The camera kept its rotation, so the origin is now 10 to its left, while the view reaches
    // only about 7.07 * tan(30) = 4.08 to each side at that depth.
    EXPECT_LT(cam.worldToViewportPoint({0, 0, 0}).x, 0.1f);

    ctx.renderer = nullptr; // no drawing surface: the context's screen size
    ctx.screenWidth = 1080;
    ctx.screenHeight = 1920;
    EXPECT_NEAR(cam.worldToScreenPoint({10, 0, 0}).x, 540, 1e-2);
}

TEST_F(RenderComponentsTest, MainCameraPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::main(*scene), nullptr);
    Camera& a = addCamera({0, 0, -5}, {}, "A");
    a.depth = -1;
    Camera& b = addCamera({0, 0, -5}, {}, "B");
    EXPECT_EQ(Camera::main(*scene), &a);
    // The tag outranks the choice made among untagged cameras, but only while the tagged camera is
    // enabled.
    b.object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(*scene), &b);
    b.setEnabled(false);
    EXPECT_EQ(Camera::main(*scene), &a);
}

TEST_F(RenderComponentsTest, RaycastFindsTheNearestActiveColliderOnTheMaskedLayers) {
    addBox("Near", {0, 0, 2}, {1, 1, 1}, 0);
    addBox("Middle", {0, 0, 4}, {1, 1, 1}, 3);
    addBox("Far", {0, 0, 6}, {1, 1, 1}, 0);
    // Hidden and Off both stand nearer to the ray's start than Near does, so they would be the
    // first hit if inactive objects or disabled colliders were not skipped.
    SceneObject& hidden = addBox("Hidden", {0, 0, 1}, {1, 1, 1}, 0);
    hidden.setActive(false);
    SceneObject& off = addBox("Off", {0, 0, 1.2f}, {1, 1, 1}, 0);
    off.getComponent<BoxCollider>()->setEnabled(false);

    Ray ray{{0, 0, -1}, {0, 0, 1}};
    // Bit n of the mask admits layer n, so ~1u leaves out layer 0 and 1u << 5 matches none of the
    // boxes. The ray starts at z -1 and Near's front face is at 2 - 0.5 = 1.5, which gives 2.5; a
    // maxDistance of 2 therefore stops short of it.
    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* expected; // null: no hit
        float distance;
    } cases[] = {
        {Physics3D::kAllLayers, 100, "Near", 2.5f},
        {1u << 3, 100, "Middle", 4.5f},
        {~1u, 100, "Middle", 4.5f},
        {1u << 5, 100, nullptr, 0},
        {Physics3D::kAllLayers, 2.0f, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics3D::raycast(*scene, ray, c.maxDistance, c.mask, hit);
        ASSERT_EQ(got, c.expected != nullptr) << c.mask;
        if (got) {
            EXPECT_EQ(hit.object()->name(), c.expected);
            EXPECT_NEAR(hit.distance, c.distance, 1e-4);
            EXPECT_NEAR(hit.point.z, -1 + c.distance, 1e-4);
        }
    }
    // The results come nearest first, and the hidden and disabled boxes are left out here as well.
    auto all = Physics3D::raycastAll(*scene, ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object()->name(), "Near");
    EXPECT_EQ(all[1].object()->name(), "Middle");
    EXPECT_EQ(all[2].object()->name(), "Far");
}

TEST_F(RenderComponentsTest, CollidersTurnAndScaleWithTheirObjects) {
    SceneObject& parent = scene->createObject("Sofa");
    parent.transform().setPosition({0, 0, 5});
    SceneObject& seat = parent.addChild("Seat");
    seat.addComponent<BoxCollider>(Vec3{}, Vec3{4, 0.5f, 0.5f});
    // At x 1.5 the ray is inside the seat's half width of 2. After the quarter turn the seat
    // reaches only 0.25 to each side, so the same ray misses. Only the parent is changed, so this
    // also covers transforms inherited by the child.
    Ray sideways{{1.5f, 0, -20}, {0, 0, 1}};
    RaycastHit hit;
    EXPECT_TRUE(Physics3D::raycast(*scene, sideways, hit));
    parent.transform().setRotation(Quat::axisAngle({0, 1, 0}, 90)); // the long side now runs along z
    EXPECT_FALSE(Physics3D::raycast(*scene, sideways, hit));
    parent.transform().setLocalScale(8); // now 4 wide across x
    EXPECT_TRUE(Physics3D::raycast(*scene, sideways, hit));
    // The scaled seat is 4 * 8 = 32 long in z, so its front is at 5 - 16 = -11, which is 9 from
    // the ray's start at -20.
    EXPECT_NEAR(hit.distance, 20 + 5 - 16, 1e-3);
}

TEST_F(RenderComponentsTest, TappingThroughTheCameraHitsTheFurnitureUnderTheFinger) {
    Camera& cam = addCamera({0, 6, -6}, {0, 0, 0});
    addBox("Lamp", {2, 0.5f, 0}, {0.6f, 1, 0.6f});
    addBox("Table", {-2, 0.5f, 0}, {1, 1, 1});
    for (const char* name : {"Lamp", "Table"}) {
        Vec3 at = scene->find(name)->transform().position();
        Vec3 screen = cam.worldToScreenPoint(at);
        RaycastHit hit;
        ASSERT_TRUE(Physics3D::raycast(*scene, cam.screenPointToRay(screen.xy()), hit));
        EXPECT_EQ(hit.object()->name(), name);
    }
    RaycastHit hit;
    // This pixel is in the middle column, where the ray keeps x at 0 and passes between the Table,
    // which ends at x -1.5, and the Lamp, which starts at 1.7.
    EXPECT_FALSE(Physics3D::raycast(*scene, cam.screenPointToRay({32, 2}), hit));
}

TEST_F(RenderComponentsTest, ParticleSystemsPlayOnEnableAndStepWithGameTime) {
    ParticleSettings s;
    s.rate = 60;
    // Longer than the whole test runs, so no particle dies and the counts below depend on emission
    // alone.
    s.lifetimeMin = s.lifetimeMax = 10;
    SceneObject& o = scene->createObject("Sparkles");
    o.transform().setPosition({3, 4, 0});
    ParticleSystem& ps = o.addComponent<ParticleSystem>(s);
    EXPECT_TRUE(ps.isPlaying());
    frame(0);
    EXPECT_TRUE(ps.emitter()->particles().empty()); // a paused game emits nothing
    for (int i = 0; i < 30; ++i)
        frame(1.0f / 60);
    // 30 frames of 1/60 s at 60 per second make 30 particles; the tolerance of one allows for
    // rounding in the accumulated time.
    EXPECT_NEAR(double(ps.emitter()->particles().size()), 30, 1);
    for (const Particle& p : ps.emitter()->particles())
        EXPECT_NEAR(p.position.x, 3, 3);
    // A plain stop() ends emission but keeps the living particles. emit() still works while
    // stopped, and switching the object off and on starts playback again.
    ps.stop();
    size_t before = ps.emitter()->particles().size();
    frame(0.5f);
    EXPECT_EQ(ps.emitter()->particles().size(), before);
    ps.emit(5);
    EXPECT_EQ(ps.emitter()->particles().size(), before + 5);
    o.setActive(false);
    o.setActive(true);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(RenderComponentsTest, ParticleSeedsComeFromTheEngineRandomSource) {
    auto velocities = [&](uint64_t randomSeed) {
        // Seeding comes before the component is created, because the emitter's own seed is drawn
        // from this source. The local scene shares ctx, so equal seeds must give equal velocities.
        random.seed(randomSeed);
        Scene s("P", ctx);
        ParticleSettings settings;
        settings.rate = 30;
        settings.coneDeg = 180;
        SceneObject& o = s.createObject("P");
        ParticleSystem& ps = o.addComponent<ParticleSystem>(settings);
        // Half a second at 30 per second gives about 15 particles to compare from a single update.
        ctx.time.deltaTime = 0.5f;
        s.runUpdate();
        std::vector<Vec2> out;
        for (const Particle& p : ps.emitter()->particles())
            out.push_back(p.velocity);
        s.unload();
        return out;
    };
    auto a = velocities(11), b = velocities(11), c = velocities(12);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(RenderComponentsTest, RenderWorldDrawsMeshesThroughEachCameraByDepth) {
    DirectionalLight flat;
    // Full ambient light and no directional light leave the mesh colours unshaded, so pixels can
    // be compared with the plain colour.
    flat.ambient = Color::white();
    flat.intensity = 0;
    RenderSystem rs;
    rs.light = flat;
    Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
    cam.clearColor = test::kBlue;
    SceneObject& box = scene->createObject("Box");
    box.addComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::box({1, 1, 1})), test::kRed);

    renderer->beginFrame(Color::black());
    rs.renderWorld(*scene, *renderer);
    EXPECT_TRUE(test::near(renderer->readPixel(32, 32), test::kRed));
    EXPECT_TRUE(test::near(renderer->readPixel(2, 2), test::kBlue));
    // Seen head on, the box shows one face, which is two triangles.
    EXPECT_EQ(rs.lastStats().drawn, 2);

    // A layer the camera does not see is not drawn.
    box.setLayer(4);
    cam.cullingMask = ~(1u << 4);
    renderer->beginFrame(Color::black());
    rs.renderWorld(*scene, *renderer);
    EXPECT_TRUE(test::near(renderer->readPixel(32, 32), test::kBlue));

    // A second camera with a higher depth draws afterwards, over the first, without clearing.
    Camera& overlay = addCamera({0, 0, -5}, {0, 0, 0}, "Overlay");
    overlay.depth = 1;
    // The box is now visible only to this camera. Because it does not clear, the corner pixel
    // keeps the blue that the first camera painted.
    overlay.clearFlags = CameraClear::Nothing;
    overlay.cullingMask = 1u << 4;
    renderer->beginFrame(Color::black());
    rs.renderWorld(*scene, *renderer);
    EXPECT_EQ(rs.camerasDrawn(), 2);
    EXPECT_TRUE(test::near(renderer->readPixel(32, 32), test::kRed));
    EXPECT_TRUE(test::near(renderer->readPixel(2, 2), test::kBlue));

    // A disabled component and an inactive object each take a camera out. With none left nothing
    // is cleared either, so the black from beginFrame remains.
    cam.setEnabled(false);
    overlay.object().setActive(false);
    renderer->beginFrame(Color::black());
    rs.renderWorld(*scene, *renderer);
    EXPECT_EQ(rs.camerasDrawn(), 0);
    EXPECT_TRUE(test::near(renderer->readPixel(2, 2), Color::black()));
}

TEST_F(RenderComponentsTest, RenderWorldDrawsWorldParticlesButLeavesUiOnesToTheCanvas) {
    Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
    cam.clearColor = Color::black();
    ParticleSettings s;
    // With no rate, no speed and a fixed size and colour, the single particle from emit(1) stays
    // at the origin, and so at the centre pixel.
    s.rate = 0;
    s.speedMin = s.speedMax = 0;
    s.sizeStart = s.sizeEnd = 1;
    s.lifetimeMin = s.lifetimeMax = 10;
    s.colorStart = s.colorEnd = test::kGreen;
    s.additive = false;
    SceneObject& world = scene->createObject("Poof");
    ParticleSystem& ps = world.addComponent<ParticleSystem>(s);
    ps.texture.clear();
    ps.emit(1);
    RenderSystem rs;
    renderer->beginFrame(Color::black());
    rs.renderWorld(*scene, *renderer);
    EXPECT_TRUE(test::near(renderer->readPixel(32, 32), test::kGreen));

    // Passing true also removes the living particles; otherwise the green one would still cover
    // the pixel that is checked for black below.
    ps.stop(true);
    SceneObject& ui = scene->createObject("UiSparkle", true);
    ParticleSystem& ups = ui.addComponent<ParticleSystem>(s);
    ups.texture.clear();
    ups.emit(1);
    renderer->beginFrame(Color::black());
    rs.renderWorld(*scene, *renderer);
    EXPECT_TRUE(test::near(renderer->readPixel(32, 32), Color::black()));
}

} // namespace
} // namespace wn
