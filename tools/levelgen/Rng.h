#pragma once
// The generator's only source of chance. SplitMix64 is tiny, fast and gives the
// same stream on every compiler and standard library, which keeps the
// committed catalogues reproducible from their seed; the standard
// distributions are avoided on purpose because their output is not specified.
#include <cstdint>
#include <vector>

namespace wn::levelgen {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // Uniform in [0, bound); bound must be positive. Rejection keeps it unbiased.
    std::uint64_t below(std::uint64_t bound);
    // Uniform in [lo, hi], both included.
    int range(int lo, int hi);
    // Uniform in [0, 1).
    double unit();

    // Fisher-Yates with this stream.
    template <typename T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(below(i));
            std::swap(items[i - 1], items[j]);
        }
    }

  private:
    std::uint64_t state_;
};

} // namespace wn::levelgen
