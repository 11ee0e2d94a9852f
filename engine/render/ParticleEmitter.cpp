/*
 * Simulates short-lived particles and turns them into one batch of triangles. play only arms the
 * cycle; step does the work, first ageing and moving what is out, then sending bursts and
 * rate-driven particles through emit. draw reads the result and changes no particle. Every random
 * choice takes from the same generator, so a replay needs the same settings, calls and step
 * lengths as well as the same seed.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace wn {

ParticleEmitter::ParticleEmitter(ParticleSettings settings, uint64_t seed)
    : settings_(std::move(settings)), random_(seed) {}

float ParticleEmitter::uniform(float lo, float hi) {
    // A fixed range returns early and takes no number from the generator, so widening a range
    // later shifts every random value that follows it.
    if (hi <= lo) return lo;
    return lo + float(random_.value01()) * (hi - lo);
}

// Particles already out are kept; only the clock, the owed fraction and the start flag are reset.
void ParticleEmitter::play() {
    playing_ = true;
    time_ = 0;
    rateCarry_ = 0;
    startPending_ = true;
}

void ParticleEmitter::stop(bool clearParticles) {
    playing_ = false;
    startPending_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleEmitter::emit(int count) {
    const ParticleSettings& s = settings_;
    // A zero direction gives an angle of 0, so the cone then points along +x.
    float base = std::atan2(s.direction.y, s.direction.x);
    for (int i = 0; i < count && int(particles_.size()) < s.maxParticles; ++i) {
        Particle p;
        float a = base + uniform(-s.coneDeg, s.coneDeg) * kDegToRad;
        float speed = uniform(s.speedMin, s.speedMax);
        p.velocity = Vec2{std::cos(a), std::sin(a)} * speed;
        p.position = origin_;
        if (s.spawnRadius > 0) {
            // sqrt keeps the disc evenly filled rather than crowded at its centre
            float r = s.spawnRadius * std::sqrt(uniform(0, 1));
            float t = uniform(0, 2 * kPi);
            p.position += Vec2{std::cos(t), std::sin(t)} * r;
        }
        // The floor keeps the lifetime above zero, because draw divides the age by it.
        p.lifetime = std::max(1e-3f, uniform(s.lifetimeMin, s.lifetimeMax));
        p.sizeScale = 1 + uniform(-s.sizeJitter, s.sizeJitter);
        p.rotation = uniform(0, 360);
        p.spin = uniform(s.spinMin, s.spinMax);
        particles_.push_back(p);
    }
}

void ParticleEmitter::step(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what is out first, so particles born this step start at the origin.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        // The last particle fills the gap and i stays put, so the moved one is still updated in
        // this step. Removal is cheap but does not keep the list in order.
        if (p.age >= p.lifetime) {
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += settings_.gravity * dt;
        // The factor stops at zero so that a long step cannot reverse the motion: drag 2 with dt
        // 0.6 would otherwise give -0.2.
        if (settings_.drag > 0) p.velocity *= std::max(0.0f, 1 - settings_.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    // A stopped emitter still gets this far, so particles already out live to their end.
    if (!playing_) return;

    const ParticleSettings& s = settings_;
    // The floor also lets the loop below finish, since each looping pass takes one duration off
    // cycleEnd.
    float duration = std::max(s.duration, 1e-3f);
    float start = time_, end = time_ + dt;
    // Bursts fire when the cycle clock passes their time; a long step can pass several cycles.
    auto fireBursts = [&](float from, float to, bool includeFrom) {
        // The start is normally excluded and the end included, so a burst lying exactly between
        // two steps fires once.
        for (const ParticleBurst& b : s.bursts)
            if ((includeFrom ? b.time >= from : b.time > from) && b.time <= to) emit(b.count);
    };
    bool includeStart = startPending_;
    startPending_ = false;
    float cycleEnd = end;
    while (true) {
        float to = std::min(cycleEnd, duration);
        fireBursts(start, to, includeStart);
        // Whole particles are emitted and the fraction waits: at rate 10 and dt 0.016 each step
        // owes 0.16, so the seventh reaches 1.12, emits one and carries 0.12.
        rateCarry_ += s.rate * (to - start);
        int n = int(rateCarry_);
        rateCarry_ -= float(n);
        emit(n);
        if (cycleEnd < duration) {
            time_ = cycleEnd;
            break;
        }
        if (!s.looping) {
            playing_ = false;
            time_ = duration;
            break;
        }
        // With duration 1, time 0.9 and dt 0.3, the first pass covers 0.9 to 1, then cycleEnd
        // becomes 0.2 and the next pass covers 0 to 0.2, bursts at 0 included.
        cycleEnd -= duration;
        start = 0;
        includeStart = true;
        // The step ended exactly on the cycle's end, so bursts at time 0 are left to the next step
        // through startPending_.
        if (cycleEnd <= 0) {
            time_ = 0;
            startPending_ = true;
            break;
        }
    }
}

// With originPixel (100, 200) and 50 pixels per unit, the point (1, 2) lands on pixel (150, 100).
ParticleMapping ParticleEmitter::screenMapping(Vec2 originPixel, float pixelsPerUnit) {
    return [=](Vec2 p) {
        return ParticleProjection{
            {originPixel.x + p.x * pixelsPerUnit, originPixel.y - p.y * pixelsPerUnit}, pixelsPerUnit, true};
    };
}

void ParticleEmitter::draw(Renderer& r, const Texture* texture, const ParticleMapping& map) const {
    if (particles_.empty() || !map) return;
    const ParticleSettings& s = settings_;
    std::vector<Vertex> vs;
    vs.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float t = clamp01(p.age / p.lifetime);
        ParticleProjection proj = map(p.position);
        if (!proj.visible) continue;
        float half = lerp(s.sizeStart, s.sizeEnd, t) * p.sizeScale * proj.pixelsPerUnit * 0.5f;
        // Quads of about a tenth of a pixel or less are dropped, as are those whose size has
        // reached zero or below.
        if (half <= 0.05f) continue;
        Color c = Color::lerp(s.colorStart, s.colorEnd, t);
        float a = p.rotation * kDegToRad;
        // ay is ax turned by a quarter, so the two half-axes keep the quad square at any rotation.
        Vec2 ax{std::cos(a) * half, std::sin(a) * half}, ay{-ax.y, ax.x};
        Vec2 q0 = proj.pixel - ax - ay, q1 = proj.pixel + ax - ay, q2 = proj.pixel + ax + ay,
             q3 = proj.pixel - ax + ay;
        Vertex v0{q0, c, {0, 0}}, v1{q1, c, {1, 0}}, v2{q2, c, {1, 1}}, v3{q3, c, {0, 1}};
        vs.insert(vs.end(), {v0, v1, v2, v0, v2, v3});
    }
    if (vs.empty()) return;
    if (texture && texture->valid()) {
        // The shared glow texture keeps its own blend mode for everyone else.
        SDL_BlendMode before;
        SDL_GetTextureBlendMode(texture->sdl(), &before);
        SDL_SetTextureBlendMode(texture->sdl(), s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        r.drawTriangles(vs, {}, texture);
        SDL_SetTextureBlendMode(texture->sdl(), before);
    } else {
        r.drawTriangles(vs);
    }
}

} // namespace wn
