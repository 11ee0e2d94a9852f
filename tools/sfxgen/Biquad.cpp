/*
 * Turns a frequency, Q and gain into second-order filter coefficients and runs samples through
 * them one at a time. set replaces the coefficients and leaves the four history values alone, so a
 * filter can be retuned in mid-sound; process reads the coefficients and moves the history on.
 */
#include "tools/sfxgen/Biquad.h"

#include "tools/sfxgen/StereoBuffer.h"

#include <algorithm>
#include <cmath>

namespace sfx {

void Biquad::set(Type type, double freq, double q, double gainDb) {
    // Caps w at 0.9 pi and keeps it above 0, so sw and alpha stay positive and a0 cannot reach
    // zero.
    freq = std::clamp(freq, 10.0, kSampleRate * 0.45);
    q = std::max(q, 0.05);
    const double w = 2.0 * M_PI * freq / kSampleRate;
    const double cw = std::cos(w), sw = std::sin(w);
    const double alpha = sw / (2.0 * q);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
    case Type::LowPass:
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = (1 - cw) / 2;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    case Type::HighPass:
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = (1 + cw) / 2;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    case Type::BandPass: // unity gain at the centre
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    case Type::Peak: {
        // Half the gain in dB goes to each side of the fraction: 6 dB gives a = 1.41, and at the
        // centre a * a = 2.
        const double a = std::pow(10.0, gainDb / 40.0);
        b0 = 1 + alpha * a;
        b1 = -2 * cw;
        b2 = 1 - alpha * a;
        a0 = 1 + alpha / a;
        a1 = -2 * cw;
        a2 = 1 - alpha / a;
        break;
    }
    }
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
}

} // namespace sfx
