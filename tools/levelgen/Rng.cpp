/*
 * Steps a 64-bit counter and mixes its bits for each number; below, range and unit all draw from
 * that one stream.
 */
#include "tools/levelgen/Rng.h"

namespace wn::levelgen {

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Rng::below(std::uint64_t bound) {
    // limit is a multiple of bound, so every remainder is equally frequent among the values below
    // it.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t v;
    do {
        v = next();
    } while (v >= limit);
    return v % bound;
}

int Rng::range(int lo, int hi) {
    return lo + static_cast<int>(below(static_cast<std::uint64_t>(hi - lo) + 1));
}

double Rng::unit() {
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2 to the power 53.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace wn::levelgen
