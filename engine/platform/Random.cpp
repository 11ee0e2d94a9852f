/*
 * Fills four words of state from one seed and steps them with shifts, rotations and xors for each
 * 64-bit output. range() and value01() draw on that same sequence, so the order of calls decides
 * what each one gets. below() may take several steps for one result.
 */
#include "engine/platform/Random.h"

#include <cassert>
#include <limits>

namespace wn {
namespace {
std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::seed(std::uint64_t seed) {
    // splitmix64 spreads any seed (0 included) into a state that is never all zero.
    std::uint64_t sm = seed;
    for (auto& word : s_)
        word = splitmix64(sm);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint64_t Random::below(std::uint64_t bound) {
    assert(bound > 0);
    // Reject the top sliver that would make some remainders more likely.
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // For bound 3, max % 3 is 0, so limit is max - 1: only max is rejected, leaving a count of
    // values divisible by 3.
    const std::uint64_t limit = max - (max % bound + 1) % bound;
    std::uint64_t x;
    do {
        x = next();
    } while (x > limit);
    return x % bound;
}

int Random::range(int lo, int hiInclusive) {
    if (hiInclusive < lo) return lo;
    // Widened first, since the full int range spans 2^32 values, more than a 32-bit int holds.
    const std::uint64_t span = std::uint64_t(std::int64_t(hiInclusive) - std::int64_t(lo)) + 1;
    return int(std::int64_t(lo) + std::int64_t(below(span)));
}

double Random::value01() {
    return double(next() >> 11) * 0x1.0p-53;
}

} // namespace wn
