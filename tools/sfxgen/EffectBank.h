#pragma once
// The short effects: one recipe per sound name, built from the instruments,
// each shaped, lightly filtered and levelled so it never clips.
#include "tools/sfxgen/StereoBuffer.h"

#include <string>
#include <string_view>
#include <vector>

namespace sfx {

class Rng;

class EffectBank {
  public:
    // The effect names this bank can render.
    static std::vector<std::string> names();
    static bool has(std::string_view name);
    // Renders one effect; an empty buffer for an unknown name.
    static StereoBuffer render(std::string_view name, Rng& rng);
    // One step (0-based) of the rising letter series: the same soft pluck
    // walking up a major pentatonic scale, for a word being spelled out.
    static StereoBuffer letterStep(Rng& rng, int step);
};

} // namespace sfx
