/*
 * Checks a seeded particle emitter by stepping it with fixed time slices and inspecting its live
 * particles. Tests that count emissions use lifetimes far beyond the simulated time, so the live
 * count equals the emitted count. Others turn the rate off and spawn with emit(), which works
 * without play(). The last test draws one particle through a software renderer and reads pixels
 * back.
 */
#include "engine/render/ParticleEmitter.h"
#include "PixelTestSupport.h"
#include "engine/render/Texture.h"

#include <SDL.h>

namespace wn {
namespace {

ParticleSettings sparkle() {
    ParticleSettings s;
    s.rate = 40;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.5f;
    s.speedMin = 1;
    s.speedMax = 3;
    s.coneDeg = 25;
    s.spawnRadius = 0.5f;
    s.gravity = {0, -2};
    s.sizeJitter = 0.3f;
    s.spinMin = -90;
    s.spinMax = 90;
    return s;
}

// Each call builds a fresh emitter, so nothing but the seed and step count can make two results
// differ. Ninety steps cover 1.5 s, the longest lifetime in sparkle().
std::vector<Particle> run(uint64_t seed, int steps) {
    ParticleEmitter e(sparkle(), seed);
    e.play();
    for (int i = 0; i < steps; ++i)
        e.step(1.0f / 60);
    return e.particles();
}

TEST(ParticleEmitterTest, SameSeedSameEffectOtherSeedOtherEffect) {
    auto a = run(42, 90), b = run(42, 90), c = run(43, 90);
    // Must stop the test on a mismatch, because the loop below indexes b with a's size.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
    // Different counts already prove a difference, and they also keep the loop from indexing c
    // past its end.
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i)
        differs = !(a[i].position == c[i].position);
    EXPECT_TRUE(differs);
}

TEST(ParticleEmitterTest, RateEmitsItsCountOverTimeWhateverTheStep) {
    for (float dt : {1.0f / 60, 1.0f / 7, 0.5f}) {
        ParticleSettings s;
        s.rate = 30;
        s.lifetimeMin = s.lifetimeMax = 100;
        s.duration = 10;
        ParticleEmitter e(s, 1);
        e.play();
        float t = 0;
        // The small allowance absorbs rounding in t, so the step that lands on 2 s still runs: 4
        // steps of 0.5 or 14 of 1/7.
        while (t + dt <= 2.0f + 1e-4f) {
            e.step(dt);
            t += dt;
        }
        EXPECT_NEAR(float(e.particles().size()), 30 * t, 1.0f) << dt;
    }
}

TEST(ParticleEmitterTest, BurstsFireOncePerCycleAndOneShotsStop) {
    // The long single step lands on 2.5 s exactly and still counts that burst: 5 at 0, 1 and 2,
    // and 7 at 0.5, 1.5 and 2.5, 36 in all.
    struct Case {
        bool looping;
        float stepSeconds;
        int steps;
        int expected;
    } cases[] = {
        {false, 0.1f, 30, 5 + 7},        // one cycle: the burst at 0 and the one at 0.5
        {true, 0.1f, 24, 3 * 5 + 2 * 7}, // 2.4 s: bursts at 0, 0.5, 1, 1.5 and 2
        {true, 2.5f, 1, 3 * 5 + 3 * 7},  // one long step passes every burst of 2.5 cycles
    };
    for (const Case& c : cases) {
        ParticleSettings s;
        s.rate = 0;
        s.duration = 1;
        s.looping = c.looping;
        s.lifetimeMin = s.lifetimeMax = 100;
        s.bursts = {{0, 5}, {0.5f, 7}};
        s.maxParticles = 1000;
        ParticleEmitter e(s, 3);
        e.play();
        for (int i = 0; i < c.steps; ++i)
            e.step(c.stepSeconds);
        EXPECT_EQ(int(e.particles().size()), c.expected) << c.looping << " " << c.stepSeconds;
        EXPECT_EQ(e.isPlaying(), c.looping);
    }
}

TEST(ParticleEmitterTest, ParticlesAgeMoveAndDie) {
    ParticleSettings s;
    s.rate = 0;
    s.lifetimeMin = s.lifetimeMax = 1;
    s.speedMin = s.speedMax = 2;
    s.coneDeg = 0;
    s.direction = {1, 0};
    s.gravity = {0, -10};
    ParticleEmitter e(s, 9);
    e.setOrigin({5, 5});
    e.emit(3);
    // Half a second at speed 2 carries x from 5 to about 6, leaving slack above the 5.5 checked
    // below.
    e.step(0.5f);
    ASSERT_EQ(e.particles().size(), 3u);
    for (const Particle& p : e.particles()) {
        EXPECT_GT(p.position.x, 5.5f);
        EXPECT_LT(p.position.y, 5.0f); // gravity pulls down (y-up space)
    }
    // The total age is now 1.1 s, past the lifetime of 1.
    e.step(0.6f);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.isAlive());
}

TEST(ParticleEmitterTest, ConeCapAndStop) {
    ParticleSettings s;
    s.rate = 0;
    s.direction = {0, 1};
    s.coneDeg = 20;
    s.maxParticles = 50;
    s.lifetimeMin = s.lifetimeMax = 10;
    ParticleEmitter e(s, 5);
    e.emit(200);
    EXPECT_EQ(e.particles().size(), 50u);
    for (const Particle& p : e.particles()) {
        // Passing x before y measures the angle from straight up, the emission direction, so the
        // cone reaches 20 degrees to either side.
        float angle = std::atan2(p.velocity.x, p.velocity.y) * kRadToDeg;
        EXPECT_LE(std::fabs(angle), 20.01f);
    }
    e.play();
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(e.isAlive());
    // A plain stop ends playing but leaves live particles to finish; passing true removes them
    // too.
    e.stop(true);
    EXPECT_FALSE(e.isAlive());
}

TEST(ParticleEmitterTest, DrawsWhereTheMappingSaysAndLeavesTheTextureAsItWas) {
    auto r = test::makeRenderer(64, 64);
    r->beginFrame(Color::black());
    ParticleSettings s;
    s.rate = 0;
    s.speedMin = s.speedMax = 0;
    s.sizeStart = s.sizeEnd = 1;
    s.colorStart = s.colorEnd = test::kRed;
    s.lifetimeMin = s.lifetimeMax = 10;
    ParticleEmitter e(s, 1);
    e.setOrigin({1, 1});
    e.emit(1);
    const unsigned char white[4 * 16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    Texture t = Texture::fromRgba(r->sdl(), white, 4, 4, "white");
    // The mapping scales by 10 about (32, 32) and flips y: 32 + 10 = 42 and 32 - 10 = 22.
    e.draw(*r, &t, ParticleEmitter::screenMapping({32, 32}, 10)); // (1, 1) -> pixel (42, 22)
    EXPECT_TRUE(test::near(r->readPixel(42, 22), test::kRed));
    EXPECT_TRUE(test::near(r->readPixel(32, 32), Color::black()));
    // Blend mode is state on the SDL texture, so a mode left behind by the emitter would alter
    // later draws of it.
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(t.sdl(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
}

} // namespace
} // namespace wn
