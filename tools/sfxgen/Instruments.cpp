/*
 * Synthesises single notes and noises as mono sample vectors at kSampleRate. A generator sizes its
 * vector from the requested time, fills it sample by sample from phases, decays and filters held
 * in locals, and finishes with edges so that both ends reach zero. struck sums decaying sines for
 * coin, glock, clink and marimba, while adsr shapes the voices that take a hold time, whose
 * vectors run for hold plus release. Generators given an Rng draw from it in loops, so changing a
 * length or a loop count shifts what later sounds receive.
 */
#include "tools/sfxgen/Instruments.h"

#include "tools/sfxgen/Biquad.h"
#include "tools/sfxgen/Rng.h"
#include "tools/sfxgen/StereoBuffer.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {
constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kDt = 1.0 / kSampleRate;

// Band-limited step correction for the saw, so high notes stay free of aliasing whine.
double polyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt its step per sample. Samples within one step of the wrap
    // are adjusted: at t = 0 the result is -1, which lifts the saw from -1 to 0, the middle of its
    // jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

double Instruments::midiToFreq(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Raised-cosine fades, multiplied in place. Both are cut to the vector's length and can overlap on
// a short one; an empty vector is left alone.
void Instruments::edges(std::vector<float>& v, double in, double out) {
    const size_t n = v.size();
    const size_t a = std::min(n, size_t(std::max(1L, frames(in))));
    const size_t b = std::min(n, size_t(std::max(1L, frames(out))));
    for (size_t i = 0; i < a; ++i)
        v[i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(a)));
    for (size_t i = 0; i < b; ++i)
        v[n - 1 - i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(std::max<size_t>(1, b - 1))));
}

double Instruments::adsr(double t, double hold, double attack, double decay, double sustain, double release) {
    // The level while the note is held: a cosine rise to 1, then an exponential fall towards
    // sustain. With attack 0 the rise is skipped, and with it the division.
    auto held = [&](double x) {
        if (x < attack) return 0.5 - 0.5 * std::cos(M_PI * x / attack);
        return sustain + (1.0 - sustain) * std::exp(-(x - attack) / std::max(decay, 1e-4));
    };
    // Release starts from held(hold), wherever the rise or fall had got to, so a hold shorter than
    // the attack causes no jump.
    if (t < hold) return held(t);
    // -60 dB at the end of the release.
    return held(hold) * std::exp(-(t - hold) * 6.9 / std::max(release, 1e-4));
}

// Scales up as well as down; silence is left alone, as there is no peak to divide by.
void Instruments::normalize(std::vector<float>& v, float peak) {
    float p = 0;
    for (float x : v)
        p = std::max(p, std::fabs(x));
    if (p > 0)
        for (float& x : v)
            x *= peak / p;
}

std::vector<float> Instruments::pluck(Rng& rng, double freq, double seconds, double brightness,
                                      double decay) {
    // The loop must last one period: n samples in the line, half a sample from the two-point
    // average and frac from the all-pass. For a period of 100.25, n is 99, frac 0.75 and c 0.143.
    const double period = kSampleRate / freq;
    const int n = std::max(2, int(std::floor(period - 0.6)));
    const double frac = period - 0.5 - n; // left for the all-pass, in (0.1, 1.1)
    const double c = (1.0 - frac) / (1.0 + frac);
    // The string passes round freq times a second, so decay * freq passes at this factor come to
    // 0.001, or -60 dB, after decay seconds.
    const double loss = std::pow(10.0, -3.0 / (decay * freq));

    // The string's starting shape: plucked a third of the way along (a triangle,
    // which gives a clear fundamental) plus a little low-passed noise for life.
    std::vector<float> line(static_cast<size_t>(n));
    const double alpha = 0.12 + 0.85 * std::clamp(brightness, 0.0, 1.0);
    const double noiseMix = 0.15 + 0.35 * std::clamp(brightness, 0.0, 1.0);
    double lp = 0, mean = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const double x = double(i) / double(n);
        const double shape = x < 0.3 ? x / 0.3 : (1.0 - x) / 0.7;
        lp += alpha * (rng.bipolar() - lp);
        line[i] = float(shape + noiseMix * lp);
        mean += line[i];
    }
    // The two-point average passes a constant offset untouched, so an offset left in the line
    // would circulate with the note.
    mean /= n;
    for (float& s : line)
        s -= float(mean);
    normalize(line);

    std::vector<float> out(size_t(frames(seconds)));
    size_t pos = 0;
    double prev = 0, apX = 0, apY = 0;
    for (float& o : out) {
        const double y = line[pos];
        const double avg = loss * 0.5 * (y + prev);
        prev = y;
        const double ap = c * avg + apX - c * apY;
        apX = avg;
        apY = ap;
        line[pos] = float(ap);
        pos = (pos + 1) % line.size();
        o = float(y);
    }
    // A body resonance takes the edge off the string.
    Biquad body(Biquad::Type::LowPass, std::min(12000.0, freq * (3.0 + 10.0 * brightness)), 0.6);
    for (float& o : out)
        o = body.process(o);
    edges(out, 0.0015, std::max(0.03, 0.2 * seconds));
    return out;
}

// Sums one decaying sine per partial without normalising, so amplitudes that add up to more than 1
// can go past full scale and the caller's gain has to allow for it.
std::vector<float> Instruments::struck(double freq, double seconds, const std::vector<Partial>& partials,
                                       double attack) {
    std::vector<float> out(size_t(frames(seconds)));
    for (size_t k = 0; k < partials.size(); ++k) {
        const Partial& p = partials[k];
        const double f = freq * p.ratio;
        // Partials too close to half the sample rate would alias, so high notes simply have fewer
        // of them.
        if (f > kSampleRate * 0.45) continue;
        // Staggered phases keep the partials from peaking together; as most then start away from
        // zero, the attack fade in edges is needed to avoid a click.
        const double phase0 = 0.37 * double(k);
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) * kDt;
            out[i] += float(p.amp * std::exp(-t / p.decay) * std::sin(kTwoPi * f * t + phase0));
        }
    }
    // A note cut short of its natural decay fades over its last quarter, not abruptly.
    edges(out, attack, std::max(0.02, 0.25 * seconds));
    return out;
}

// The close pair beats at 0.006 of freq, about 12 times a second at 2000 Hz.
std::vector<float> Instruments::coin(double freq, double seconds) {
    // Two nearly equal strongest partials beat slowly: the shimmer of a spinning coin.
    return struck(
        freq, seconds,
        {{1.0, 0.8, 0.35}, {1.006, 0.4, 0.45}, {2.32, 0.3, 0.14}, {3.91, 0.12, 0.07}, {5.7, 0.05, 0.04}},
        0.0015);
}

std::vector<float> Instruments::glock(double freq, double seconds) {
    return struck(freq, seconds, {{1.0, 0.9, 0.8}, {2.76, 0.25, 0.22}, {5.40, 0.1, 0.07}, {8.93, 0.04, 0.03}},
                  0.002);
}

std::vector<float> Instruments::clink(Rng& rng, double freq, double seconds) {
    std::vector<Partial> parts;
    const double ratios[] = {1.0, 1.47, 2.09, 2.56, 3.46, 4.13};
    double amp = 1.0;
    for (double r : ratios) {
        // Braces evaluate left to right, so the ratio's draw comes before the decay's. Loudness
        // falls by a factor of 0.7 per partial, down to 0.17 for the sixth.
        parts.push_back({r * (1.0 + 0.02 * rng.bipolar()), amp, 0.05 + 0.08 * rng.uniform()});
        amp *= 0.7;
    }
    return struck(freq, seconds, parts, 0.0008);
}

std::vector<float> Instruments::electricPiano(double freq, double hold, double velocity) {
    const double release = 0.35;
    std::vector<float> out(size_t(frames(hold + release)));
    double mPhase = 0, cPhase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        // The modulation depth drops from 1.95 towards 0.35 times velocity, so the note starts
        // bright and mellows, and harder notes are brighter as well as louder.
        const double index = velocity * (1.6 * std::exp(-t / 0.22) + 0.35);
        const double m = std::sin(mPhase);
        const double v = std::sin(cPhase + index * m);
        // A faint quick overtone gives the key its "tine".
        const double tine = 0.08 * velocity * std::exp(-t / 0.04) * std::sin(cPhase * 7.0);
        const double env = adsr(t, hold, 0.003, 1.4, 0.0, release);
        out[i] = float((v + tine) * env * velocity);
        mPhase += kTwoPi * freq * kDt;
        cPhase += kTwoPi * freq * kDt;
    }
    edges(out, 0.002, 0.02);
    return out;
}

std::vector<float> Instruments::pad(Rng& rng, double freq, double hold, double attack, double release,
                                    double cutoff) {
    std::vector<float> out(size_t(frames(hold + release)));
    const double detune[] = {-0.07, 0.0, 0.06}; // in semitones
    for (double d : detune) {
        // At 440 Hz the three saws run at about 438.2, 440 and 441.5 Hz, which gives a slow,
        // uneven beating.
        const double f = freq * std::pow(2.0, d / 12.0);
        const double dt = f * kDt;
        double phase = rng.uniform();
        for (float& o : out) {
            const double saw = 2.0 * phase - 1.0 - polyBlep(phase, dt);
            o += float(saw / 3.0);
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
        }
    }
    Biquad lp1(Biquad::Type::LowPass, cutoff, 0.6), lp2(Biquad::Type::LowPass, cutoff * 1.3, 0.5);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        out[i] = float(lp2.process(lp1.process(out[i])) * adsr(t, hold, attack, 1.0, 0.8, release));
    }
    edges(out, 0.005, 0.03);
    return out;
}

std::vector<float> Instruments::bass(double freq, double hold, double velocity) {
    const double release = 0.12;
    std::vector<float> out(size_t(frames(hold + release)));
    double phase = 0;
    Biquad lp(Biquad::Type::LowPass, 900.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        double v = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        // Dividing by tanh(1.4) makes an input of 1 come out as 1, and larger sums are squeezed
        // below 1.13.
        v = std::tanh(1.4 * v) / std::tanh(1.4);
        out[i] = float(lp.process(float(v)) * velocity * adsr(t, hold, 0.006, 0.5, 0.55, release));
        phase += kTwoPi * freq * kDt;
    }
    edges(out, 0.004, 0.02);
    return out;
}

std::vector<float> Instruments::flute(Rng& rng, double freq, double hold, double velocity) {
    const double release = 0.2;
    std::vector<float> out(size_t(frames(hold + release)));
    Biquad breath(Biquad::Type::BandPass, freq * 2.0, 3.0);
    Biquad soft(Biquad::Type::LowPass, std::min(freq * 6.0, 9000.0), 0.7);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        // Vibrato stays off for 0.3 s, then grows to its full 0.4% by 0.7 s, so short notes stay
        // straight.
        const double vibDepth = 0.004 * std::clamp((t - 0.3) / 0.4, 0.0, 1.0);
        const double f = freq * (1.0 + vibDepth * std::sin(kTwoPi * 5.1 * t));
        const double tone = std::sin(phase) + 0.28 * std::sin(2 * phase) + 0.09 * std::sin(3 * phase);
        const double air = 0.25 * breath.process(float(rng.bipolar()));
        out[i] = float(soft.process(float(tone + air)) * velocity * 0.8 *
                       adsr(t, hold, 0.05, 0.35, 0.82, release));
        phase += kTwoPi * f * kDt;
    }
    edges(out, 0.01, 0.03);
    return out;
}

std::vector<float> Instruments::marimba(Rng& rng, double freq, double velocity) {
    std::vector<float> out =
        struck(freq, 0.9, {{1.0, 1.0, 0.4}, {3.93, 0.22, 0.06}, {10.7, 0.06, 0.015}}, 0.001);
    Biquad mallet(Biquad::Type::LowPass, 3000.0, 0.7);
    for (size_t i = 0; i < size_t(frames(0.004)) && i < out.size(); ++i)
        out[i] += float(0.15 * mallet.process(float(rng.bipolar())) * (1.0 - double(i) / frames(0.004)));
    for (float& o : out)
        o *= float(velocity);
    // struck has already faded its start in, but the noise was added afterwards, so the start
    // needs a second fade.
    edges(out, 0.0008, 0.03);
    return out;
}

std::vector<float> Instruments::horn(double freq, double hold, double velocity) {
    const double release = 0.18;
    std::vector<float> out(size_t(frames(hold + release)));
    Biquad lp;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        const double env = adsr(t, hold, 0.04, 0.4, 0.75, release);
        // At i = 0 this sets the filter before its first use; later retunes follow the envelope
        // without the cost of new coefficients per sample. At 440 Hz, full envelope and velocity
        // 0.8 the cutoff is 660 + 2080 = 2740 Hz.
        if (i % 32 == 0) lp.set(Biquad::Type::LowPass, freq * 1.5 + 2600.0 * env * velocity, 0.8);
        // Players scoop up into the note.
        const double scoop = 1.0 - 0.017 * std::exp(-t / 0.03);
        const double dt = freq * scoop * kDt;
        const double saw = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        out[i] = float(lp.process(float(saw)) * env * velocity * 0.7);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
    edges(out, 0.006, 0.03);
    return out;
}

std::vector<float> Instruments::kick(double velocity) {
    std::vector<float> out(size_t(frames(0.35)));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        // The pitch drops from 133 Hz towards 48 Hz within a few hundredths of a second, which
        // makes the thump.
        const double f = 48.0 + 85.0 * std::exp(-t / 0.025);
        out[i] = float(std::sin(phase) * std::exp(-t / 0.14) * velocity);
        phase += kTwoPi * f * kDt;
    }
    edges(out, 0.001, 0.05);
    return out;
}

std::vector<float> Instruments::shaker(Rng& rng, double velocity) {
    std::vector<float> out(size_t(frames(0.12)));
    Biquad hp(Biquad::Type::HighPass, 4500.0, 0.7), lp(Biquad::Type::LowPass, 11000.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        const double env = t < 0.01 ? t / 0.01 : std::exp(-(t - 0.01) / 0.03);
        out[i] = float(lp.process(hp.process(float(rng.bipolar()))) * env * velocity);
    }
    edges(out, 0.002, 0.02);
    return out;
}

std::vector<float> Instruments::snap(Rng& rng, double velocity) {
    std::vector<float> out(size_t(frames(0.16)));
    Biquad bp(Biquad::Type::BandPass, 1900.0, 1.3);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        const double noise = bp.process(float(rng.bipolar())) * 2.5 * std::exp(-t / 0.028);
        const double body = 0.3 * std::sin(kTwoPi * 1100.0 * t) * std::exp(-t / 0.01);
        out[i] = float((noise + body) * velocity);
    }
    edges(out, 0.0008, 0.03);
    return out;
}

std::vector<float> Instruments::whoosh(Rng& rng, double seconds, double f0, double f1, double q,
                                       double peakAt) {
    std::vector<float> out(size_t(frames(seconds)));
    Biquad bp, soft(Biquad::Type::LowPass, 9000.0, 0.6);
    double pink = 0;
    const size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i) / double(n);
        // Sweeps by equal ratios, so halfway from 500 to 3500 Hz is 1323 Hz, not 2000. Both ends
        // must be above zero.
        if (i % 16 == 0) bp.set(Biquad::Type::BandPass, f0 * std::pow(f1 / f0, x), q);
        pink += 0.25 * (rng.bipolar() - pink); // darker than white noise: air, not hiss
        const double env = x < peakAt ? std::pow(std::sin(0.5 * M_PI * x / peakAt), 2.0)
                                      : std::pow(std::cos(0.5 * M_PI * (x - peakAt) / (1.0 - peakAt)), 2.0);
        out[i] = float(soft.process(bp.process(float(pink))) * env);
    }
    // The level left by the filters depends on q and the sweep, so it is evened out here and the
    // caller's gain keeps its meaning across settings.
    normalize(out);
    edges(out, 0.005, 0.01);
    return out;
}

std::vector<float> Instruments::tick(Rng& rng, double freq, double seconds) {
    std::vector<float> out(size_t(frames(seconds)));
    Biquad bp(Biquad::Type::BandPass, freq * 1.6, 2.0), lp(Biquad::Type::LowPass, 6000.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * kDt;
        const double tone = std::sin(kTwoPi * freq * t) * std::exp(-t / 0.009);
        // The knock dies three times as fast as the tone, so noise marks the hit and the pitch
        // remains.
        const double knock = 0.8 * bp.process(float(rng.bipolar())) * std::exp(-t / 0.003);
        out[i] = lp.process(float(tone + knock));
    }
    normalize(out);
    edges(out, 0.0006, 0.01);
    return out;
}

std::vector<float> Instruments::glide(double f0, double f1, double seconds, double attack, double harmonics) {
    std::vector<float> out(size_t(frames(seconds)));
    const size_t n = out.size();
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i) / double(n);
        // The square root puts much of the glide early: a quarter of the way through the time, the
        // pitch has already covered half the interval.
        const double f = f0 * std::pow(f1 / f0, std::sqrt(x));
        const double v =
            std::sin(phase) + harmonics * 0.5 * std::sin(2 * phase) + harmonics * 0.2 * std::sin(3 * phase);
        const double t = double(i) * kDt;
        // Hold and release are 0.3 and 0.7 of the time, so the envelope ends with the vector.
        out[i] = float(v * adsr(t, seconds * 0.3, attack, seconds * 0.4, 0.6, seconds * 0.7));
        phase += kTwoPi * f * kDt;
    }
    normalize(out);
    edges(out, attack, 0.03);
    return out;
}

} // namespace sfx
