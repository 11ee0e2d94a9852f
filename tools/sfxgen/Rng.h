#pragma once
// The synthesiser's own random source (PCG32), so the same seed renders the
// same bytes on every run regardless of the standard library in use.
#include <cstdint>
#include <string_view>

namespace sfx {

class Rng {
  public:
    explicit Rng(uint64_t seed, uint64_t stream = 0x5851f42d4c957f2dULL);
    // A generator for one named sound: its output does not depend on which
    // other sounds were rendered before it.
    static Rng forName(uint64_t seed, std::string_view name);

    uint32_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1).
    double bipolar() { return 2.0 * uniform() - 1.0; }
    // Integer in [0, n).
    int below(int n);
    // Roughly normal (sum of uniforms), mean 0, deviation 1.
    double gauss();

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

} // namespace sfx
