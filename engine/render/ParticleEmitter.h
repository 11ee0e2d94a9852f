#pragma once
// Sparkles, confetti and puffs: a pure particle simulation in its own 2D space
// (y-up, units of the caller's choosing), drawn through a mapping to pixels.
// All randomness comes from the seed, so a seed replays the same effect.
#include "engine/math/Math.h"
#include "engine/platform/Random.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace wn {

class Renderer;
class Texture;

struct ParticleBurst {
    float time = 0; // seconds into each cycle
    int count = 10;
};

struct ParticleSettings {
    float duration = 1;  // one cycle, seconds
    bool looping = true; // else emission stops after one cycle
    float rate = 10;     // particles per second while playing
    std::vector<ParticleBurst> bursts;
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 1, speedMax = 2;
    Vec2 direction{0, 1}; // centre of the cone
    float coneDeg = 30;   // particles leave up to this many degrees either side of direction
    float spawnRadius = 0;
    Vec2 gravity{0, 0};
    float drag = 0; // fraction of speed lost per second
    float sizeStart = 0.2f, sizeEnd = 0;
    float sizeJitter = 0; // each particle's size is scaled by 1 +- this
    Color colorStart = Color::white();
    Color colorEnd = Color::white().withAlpha(0);
    float spinMin = 0, spinMax = 0; // degrees per second
    int maxParticles = 500;
    bool additive = true; // overlapping sparkles brighten instead of covering each other
};

struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1;
    float sizeScale = 1;
    float rotation = 0, spin = 0;
};

// Where an emitter-space point lands in pixels and how many pixels one unit is there.
struct ParticleProjection {
    Vec2 pixel;
    float pixelsPerUnit = 1;
    bool visible = true;
};
using ParticleMapping = std::function<ParticleProjection(Vec2)>;

class ParticleEmitter {
  public:
    explicit ParticleEmitter(ParticleSettings settings = {}, uint64_t seed = 1);

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }
    // Where new particles start (particles already out keep going).
    void setOrigin(Vec2 origin) { origin_ = origin; }
    Vec2 origin() const { return origin_; }

    // Starts a cycle from its beginning (bursts at time 0 fire on the next step).
    void play();
    // Stops emitting; with clear the particles already out vanish too.
    void stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    // Still something to draw or to emit.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void emit(int count);
    void step(float dt);
    void clear() { particles_.clear(); }

    // One draw call: every particle as a quad of texture (plain squares without one).
    void draw(Renderer& r, const Texture* texture, const ParticleMapping& map) const;
    // Emitter units to pixels: origin lands on originPixel, y flips to point down.
    static ParticleMapping screenMapping(Vec2 originPixel, float pixelsPerUnit);

    const std::vector<Particle>& particles() const { return particles_; }

  private:
    float uniform(float lo, float hi);

    ParticleSettings settings_;
    Random random_;
    Vec2 origin_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;      // into the current cycle
    float rateCarry_ = 0; // fractional particles owed by the rate
    bool startPending_ = false;
};

} // namespace wn
