/*
 * Ties a ParticleEmitter to a scene object, creating it on first need and moving its origin to the
 * object before each step. The public settings are copied into the emitter by play and emit, so
 * edits made between those calls wait for the next one.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/platform/Random.h"
#include "engine/render/Camera3D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace wn {

void ParticleSystem::ensureEmitter() {
    if (emitter_) return;
    uint64_t s = seed;
    // The seed is read only when the emitter is created; without a random source a seed of 0
    // becomes 1.
    if (s == 0) s = context().random ? context().random->next() : 1;
    emitter_ = std::make_unique<ParticleEmitter>(settings, s);
    emitter_->setOrigin(transform().position().xy());
}

void ParticleSystem::awake() {
    ensureEmitter();
}

void ParticleSystem::onEnable() {
    ensureEmitter();
    if (playOnEnable) play();
}

void ParticleSystem::play() {
    ensureEmitter();
    emitter_->settings() = settings;
    emitter_->play();
}

void ParticleSystem::stop(bool clear) {
    if (emitter_) emitter_->stop(clear);
}

void ParticleSystem::emit(int count) {
    ensureEmitter();
    emitter_->settings() = settings;
    emitter_->setOrigin(transform().position().xy());
    emitter_->emit(count);
}

void ParticleSystem::update() {
    if (!emitter_) return;
    emitter_->setOrigin(transform().position().xy());
    emitter_->step(time().deltaTime);
}

void ParticleSystem::draw(Renderer& r, const ParticleMapping& map) {
    if (!emitter_ || emitter_->particles().empty()) return;
    std::shared_ptr<Texture> tex;
    if (!texture.empty() && context().textures) tex = context().textures->generated(texture);
    emitter_->draw(r, tex.get(), map);
}

void ParticleSystem::drawWorld(Renderer& r, const Camera3D& camera) {
    float z = transform().position().z;
    // The clamp keeps the tangent finite and above zero for the division below.
    float tanHalf = std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * kDegToRad * 0.5f);
    Vec2 size = r.size();
    draw(r, [&](Vec2 p) {
        Vec3 local = camera.toCameraSpace({p.x, p.y, z});
        // Points outside the clip range are marked invisible, and the emitter skips them.
        if (local.z < camera.nearClip || local.z > camera.farClip) return ParticleProjection{{}, 0, false};
        Vec3 v = camera.cameraToViewport(local);
        // The visible height at this depth is 2 * z * tanHalf. At 90 degrees, depth 5 and 1080
        // pixels, that is 10 units, or 108 pixels per unit.
        float ppu = size.y / (2 * local.z * tanHalf);
        return ParticleProjection{{v.x * size.x, (1 - v.y) * size.y}, ppu, true};
    });
}

} // namespace wn
