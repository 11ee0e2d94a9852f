// The fidelity measure itself: a signal compared with itself passes, and each
// kind of damage a coder or a stale file can do fails on the figure meant to
// catch it, while leaving the others quiet enough to say which fault it was.
#include "tools/sfxgen/Fidelity.h"
#include "tools/sfxgen/StereoBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using sfx::Fidelity;
using sfx::StereoBuffer;

// A plucked chord: silence, a sharp attack at 0.1 s, partials from 220 Hz to
// 7 kHz decaying over half a second, a little wider on the right.
StereoBuffer chord(double pitch = 1.0) {
    StereoBuffer b(sfx::frames(0.6));
    const double partials[] = {220, 440, 660, 1320, 2640, 7040};
    for (long i = 0; i < b.frameCount(); ++i) {
        const double t = double(i) / sfx::kSampleRate - 0.1;
        if (t < 0) continue;
        double l = 0, r = 0;
        for (size_t k = 0; k < std::size(partials); ++k) {
            const double a = 0.12 / double(k + 1) * std::exp(-t * (4.0 + double(k)));
            l += a * std::sin(2 * std::numbers::pi * partials[k] * pitch * t);
            r += a * std::sin(2 * std::numbers::pi * partials[k] * pitch * t + 0.3 * double(k));
        }
        b.left()[size_t(i)] = float(l);
        b.right()[size_t(i)] = float(r);
    }
    return b;
}

// A crude one-pole low-pass: takes the top octaves away.
void lowPass(std::vector<float>& x, double hz) {
    const double a = std::exp(-2 * std::numbers::pi * hz / sfx::kSampleRate);
    double y = 0;
    for (float& v : x) {
        y = (1 - a) * v + a * y;
        v = float(y);
    }
}

TEST(Fidelity, PassesTheSameSoundAndCatchesEachKindOfDamage) {
    const StereoBuffer original = chord();
    const struct {
        const char* damage;
        std::function<void(StereoBuffer&)> apply;
        bool passes;
        std::function<bool(const Fidelity::Result&)> caughtBy;
    } cases[] = {
        {"none", [](StereoBuffer&) {}, true, [](const Fidelity::Result& r) {
             return r.worstBand < 1e-6 && r.shortP95 < 1e-6 && r.residual < -100;
         }},
        {"a tiny level change (0.05 dB)", [](StereoBuffer& b) { b.scale(float(std::pow(10.0, 0.05 / 20))); },
         true, [](const Fidelity::Result& r) { return std::fabs(r.rmsDiff - 0.05) < 0.01; }},
        {"1 dB quieter", [](StereoBuffer& b) { b.scale(float(std::pow(10.0, -1.0 / 20))); }, false,
         [](const Fidelity::Result& r) { return std::fabs(r.rmsDiff + 1.0) < 0.01 && r.worstBand > 0.9; }},
        {"the top octaves cut",
         [](StereoBuffer& b) {
             lowPass(b.left(), 2500);
             lowPass(b.right(), 2500);
         },
         false, [](const Fidelity::Result& r) { return r.worstBand > 3 && r.worstBandHz >= 3000; }},
        {"a noise burst before the attack (pre-echo)",
         [](StereoBuffer& b) {
             uint32_t seed = 1;
             for (long i = sfx::frames(0.05); i < sfx::frames(0.1); ++i) {
                 seed = seed * 1664525u + 1013904223u;
                 const float n = float(int(seed >> 9) - (1 << 22)) / float(1 << 22) * 0.03f;
                 b.left()[size_t(i)] += n;
                 b.right()[size_t(i)] += n;
             }
         },
         false, [](const Fidelity::Result& r) { return r.shortP95 > 3 && std::fabs(r.rmsDiff) < 0.25; }},
        {"another recipe's sound (a semitone up)", [](StereoBuffer& b) { b = chord(std::pow(2.0, 1.0 / 12)); },
         false, [](const Fidelity::Result& r) { return r.residual > -10; }},
        {"cut short by a frame", [](StereoBuffer& b) { b.resize(b.frameCount() - 1); }, false,
         [](const Fidelity::Result& r) { return r.lengthDiff == -1; }},
        {"clipping on decode", [](StereoBuffer& b) { b.normalizeTo(0.5f); }, false,
         [](const Fidelity::Result& r) { return r.peakDbfs > Fidelity::kMaxPeakDbfs; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        StereoBuffer damaged = original;
        c.apply(damaged);
        const Fidelity::Result r = Fidelity::measure(original, damaged);
        EXPECT_EQ(r.passed(), c.passes) << Fidelity::row(c.damage, r);
        EXPECT_TRUE(c.caughtBy(r)) << Fidelity::row(c.damage, r);
    }
}

TEST(Fidelity, BandLevelsFollowWhereTheEnergyIs) {
    // One tone at 1 kHz: the 1 kHz band holds nearly all of it, an octave away almost nothing.
    std::vector<float> tone(size_t(sfx::kSampleRate / 2));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.5 * std::sin(2 * std::numbers::pi * 1000.0 * double(i) / sfx::kSampleRate));
    const std::vector<double> levels = Fidelity::bandLevels(tone, sfx::kSampleRate);
    const std::vector<double>& centres = Fidelity::bandCentres();
    ASSERT_EQ(levels.size(), centres.size());
    size_t at1k = 0, at2k = 0;
    for (size_t k = 0; k < centres.size(); ++k) {
        if (std::fabs(centres[k] - 1000) < 1) at1k = k;
        if (std::fabs(centres[k] - 2000) < 2) at2k = k;
    }
    EXPECT_EQ(std::max_element(levels.begin(), levels.end()) - levels.begin(), long(at1k));
    EXPECT_GT(levels[at1k] - levels[at2k], 40.0);
}

} // namespace
