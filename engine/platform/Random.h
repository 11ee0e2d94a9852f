#pragma once
// The game's one source of randomness. xoshiro256** seeded through splitmix64,
// with our own range reduction instead of std distributions, so a seed gives the
// same sequence on every compiler and platform (replays, tests, level shuffles).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace wn {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5eed5eed5eedULL) { this->seed(seed); }

    // Restarts the sequence; equal seeds give equal sequences.
    void seed(std::uint64_t seed);

    // The raw 64-bit output.
    std::uint64_t next();

    // A uniform integer in [lo, hiInclusive]; returns lo when hiInclusive < lo.
    int range(int lo, int hiInclusive);

    // A uniform double in [0, 1) with 53 bits of precision.
    double value01();

    // Fisher-Yates, drawing from this source.
    template <typename T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = std::size_t(below(std::uint64_t(i)));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

  private:
    // A uniform value in [0, bound), bound > 0, without modulo bias.
    std::uint64_t below(std::uint64_t bound);

    std::uint64_t s_[4] = {};
};

} // namespace wn
