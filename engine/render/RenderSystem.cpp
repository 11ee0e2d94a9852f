/*
 * Collects the scene's cameras, meshes, particle systems and lights once per call, then draws the
 * world once per camera. Each pass filters by the camera's culling mask, refills the shared
 * instance list for the mesh drawer, and draws particles after the meshes. The cameras share one
 * chosen light and use the whole output as their viewport.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLight.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <limits>

namespace wn {

namespace {
// The range is tested first because shifting by a negative count or by 32 or more is undefined.
// Layer 3 tests mask bit 8.
bool seesLayer(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}
} // namespace

MeshInstance RenderSystem::instanceOf(const MeshRenderer& m) {
    MeshInstance inst;
    inst.mesh = m.mesh.get();
    inst.model = m.transform().localToWorldMatrix();
    inst.color = m.color;
    inst.cutaway = m.cutaway;
    inst.outward = m.outward;
    inst.order = m.order;
    inst.unlit = m.unlit;
    inst.moves = m.moves;
    return inst;
}

void RenderSystem::renderWorld(Scene& scene, Renderer& r) {
    camerasDrawn_ = 0;
    std::vector<Camera*> cameras = scene.findObjectsOfType<Camera>();
    // Stable, so cameras of equal depth keep the order the scene returned them in.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (cameras.empty()) return;
    std::vector<MeshRenderer*> meshes = scene.findObjectsOfType<MeshRenderer>();
    std::vector<ParticleSystem*> particles = scene.findObjectsOfType<ParticleSystem>();
    // The scene's own light, when it has one: the active one of highest priority.
    DirectionalLight sceneLight = light;
    // The strict comparison below lets the first light found win a tie; without a SceneLight, the
    // system's own light stays.
    int best = std::numeric_limits<int>::min();
    for (SceneLight* l : scene.findObjectsOfType<SceneLight>())
        if (l->priority > best) {
            best = l->priority;
            sceneLight = l->light;
        }

    for (Camera* cam : cameras) {
        Camera3D view = cam->camera3D();
        view.setViewport(r.width(), r.height());
        // A translucent clearColor is blended, so earlier cameras' pictures show through it.
        if (cam->clearFlags == CameraClear::SolidColor)
            r.fillRect({0, 0, float(r.width()), float(r.height())}, cam->clearColor);
        instances_.clear();
        for (MeshRenderer* m : meshes) {
            if (!m->mesh || !seesLayer(cam->cullingMask, m->object().layer())) continue;
            instances_.push_back(instanceOf(*m));
        }
        drawer_.draw(r, view, instances_, sceneLight, cam->keepWorldLayer);
        for (ParticleSystem* p : particles)
            if (!p->object().isUi() && seesLayer(cam->cullingMask, p->object().layer()))
                p->drawWorld(r, view);
        camerasDrawn_++;
    }
}

} // namespace wn
