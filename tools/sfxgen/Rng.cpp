/*
 * Steps a 64-bit state and scrambles its old value into 32 bits; the other draws build on that.
 */
#include "tools/sfxgen/Rng.h"

namespace sfx {

// The increment must be odd for the generator to reach its full period.
Rng::Rng(uint64_t seed, uint64_t stream) : inc_((stream << 1u) | 1u) {
    next();
    state_ += seed;
    next();
}

Rng Rng::forName(uint64_t seed, std::string_view name) {
    // FNV-1a of the name picks the stream, so every sound has its own sequence.
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return Rng(seed ^ (h * 0x9e3779b97f4a7c15ULL), h);
}

uint32_t Rng::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = uint32_t(old >> 59u);
    // The mask keeps the shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Rng::uniform() {
    return next() * (1.0 / 4294967296.0);
}

int Rng::below(int n) {
    return n <= 1 ? 0 : int(uniform() * n);
}

double Rng::gauss() {
    double s = 0;
    for (int i = 0; i < 6; ++i)
        s += uniform();
    // Six uniforms have mean 3 and variance 0.5, hence the factor √2; results stay within about
    // ±4.24.
    return (s - 3.0) * 1.41421356;
}

} // namespace sfx
