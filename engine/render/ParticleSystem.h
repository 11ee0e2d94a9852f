#pragma once
// A particle effect on a scene object. It simulates in world units in the x-y
// plane through the object's position (UI objects: canvas units), emits from
// wherever the object is, and steps with game time.
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace wn {

class Camera3D;

class ParticleSystem : public Component {
  public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings s) : settings(std::move(s)) {}

    ParticleSettings settings;
    bool playOnEnable = true;
    uint64_t seed = 0;                             // 0: drawn from the engine's random source
    std::string texture = TextureCache::kSoftGlow; // a generated texture name; empty draws squares

    void play();
    void stop(bool clear = false);
    void emit(int count);
    bool isPlaying() const { return emitter_ && emitter_->isPlaying(); }
    bool isAlive() const { return emitter_ && emitter_->isAlive(); }
    ParticleEmitter* emitter() { return emitter_.get(); }

    // Through a 3D camera: particles at the object's depth, sized by perspective.
    void drawWorld(Renderer& r, const Camera3D& camera);
    // Through any mapping from this system's plane to pixels (the UI module's canvases).
    void draw(Renderer& r, const ParticleMapping& map);

    void awake() override;
    void onEnable() override;
    void update() override;
    bool wantsFrames() const override { return isAlive(); }

  private:
    void ensureEmitter();
    std::unique_ptr<ParticleEmitter> emitter_;
};

} // namespace wn
