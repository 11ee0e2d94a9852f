/*
 * Holds two equally long float channels and does the mixing, level, fade and trim work on them,
 * ending in conversion to 16-bit samples. Mixing never grows the buffer, so callers size it first.
 * Samples may exceed ±1 until the conversion clamps them.
 */
#include "tools/sfxgen/StereoBuffer.h"

#include "tools/sfxgen/Rng.h"

#include <algorithm>
#include <cmath>

namespace sfx {

StereoBuffer::StereoBuffer(long frameCount) {
    resize(frameCount);
}

void StereoBuffer::resize(long frameCount) {
    left_.resize(size_t(std::max(0L, frameCount)), 0.0f);
    right_.resize(size_t(std::max(0L, frameCount)), 0.0f);
}

// The pan maps to an angle from 0 to a quarter turn. The √2 factor makes a centred voice play at
// exactly its gain on both sides, while a hard-panned one gets about 1.414 on one side and nothing
// on the other.
void StereoBuffer::add(const std::vector<float>& mono, long offset, float gain, float pan, bool wrap) {
    const long n = frameCount();
    if (n == 0) return;
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * M_PI;
    const float gl = gain * float(std::cos(angle)) * float(M_SQRT2);
    const float gr = gain * float(std::sin(angle)) * float(M_SQRT2);
    for (size_t i = 0; i < mono.size(); ++i) {
        long at = offset + long(i);
        if (wrap) {
            at %= n;
            // The remainder of a negative offset is negative in C++: with 100 frames, -1 stays -1
            // and becomes 99 here.
            if (at < 0) at += n;
        } else if (at < 0 || at >= n) {
            continue;
        }
        left_[size_t(at)] += mono[i] * gl;
        right_[size_t(at)] += mono[i] * gr;
    }
}

void StereoBuffer::add(const StereoBuffer& other, long offset, float gain, bool wrap) {
    const long n = frameCount();
    // An empty buffer would make the wrap below divide by zero.
    if (n == 0) return;
    for (long i = 0; i < other.frameCount(); ++i) {
        long at = offset + i;
        if (wrap) {
            at %= n;
            if (at < 0) at += n;
        } else if (at < 0 || at >= n) {
            continue;
        }
        left_[size_t(at)] += other.left_[size_t(i)] * gain;
        right_[size_t(at)] += other.right_[size_t(i)] * gain;
    }
}

float StereoBuffer::peak() const {
    float p = 0;
    for (float v : left_)
        p = std::max(p, std::fabs(v));
    for (float v : right_)
        p = std::max(p, std::fabs(v));
    return p;
}

void StereoBuffer::scale(float gain) {
    for (float& v : left_)
        v *= gain;
    for (float& v : right_)
        v *= gain;
}

void StereoBuffer::normalizeTo(float dbfs) {
    const float p = peak();
    // A silent buffer has no level to scale from, and dividing by its peak would be a division by
    // zero.
    if (p <= 0) return;
    scale(std::pow(10.0f, dbfs / 20.0f) / p);
}

void StereoBuffer::fadeIn(double seconds) {
    const long n = std::min(frameCount(), frames(seconds));
    for (long i = 0; i < n; ++i) {
        const float g = float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(n)));
        left_[size_t(i)] *= g;
        right_[size_t(i)] *= g;
    }
}

void StereoBuffer::fadeOut(double seconds) {
    const long total = frameCount();
    const long n = std::min(total, frames(seconds));
    for (long i = 0; i < n; ++i) {
        // Reaches exactly zero on the last frame.
        const float g = float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(std::max(1L, n - 1))));
        // Works backwards from the end, so i = 0, where the gain is zero, is the last frame.
        left_[size_t(total - 1 - i)] *= g;
        right_[size_t(total - 1 - i)] *= g;
    }
}

void StereoBuffer::trimTail(float floorDb) {
    // The floor is relative: -60 gives a thousandth of the peak. In a fully silent buffer the
    // limit is 0, no sample is below it, and nothing is cut.
    const float limit = peak() * std::pow(10.0f, floorDb / 20.0f);
    long last = frameCount() - 1;
    while (last > 0 && std::fabs(left_[size_t(last)]) < limit && std::fabs(right_[size_t(last)]) < limit)
        --last;
    // Keeps 1323 frames, 0.03 s, counted from the last loud one, but never lengthens the buffer.
    resize(std::min(frameCount(), last + frames(0.03)));
}

std::vector<int16_t> StereoBuffer::toPcm16(Rng& rng) const {
    std::vector<int16_t> out;
    out.reserve(left_.size() * 2);
    auto convert = [&](float v) {
        // Triangular dither of one step keeps quiet tails from turning into grit.
        const double d = (rng.uniform() - rng.uniform());
        const double s = std::round(double(v) * 32767.0 + d);
        // Clamping comes after the dither, which can push a full-scale sample past the 16-bit
        // range.
        return int16_t(std::clamp(s, -32767.0, 32767.0));
    };
    for (size_t i = 0; i < left_.size(); ++i) {
        out.push_back(convert(left_[i]));
        out.push_back(convert(right_[i]));
    }
    return out;
}

} // namespace sfx
