#pragma once
// The rate prompt's schedule at the end of a word level. Only while the remote
// configuration allows it ("canRate" exactly "YES") the level ends are counted
// in "ratedCounter"; every "rateCounter"-th one (10 when unset) offers the
// prompt until the player has rated. A threshold of 0 never offers it.
//
// With the default threshold on a fresh store the level ends store 1, 2, ...,
// 10, so the prompt first opens at the 11th level end and then every 10th.
#include <cstdint>

namespace wn {
class PreferenceStore;
}

class LevelEndRateCheck {
  public:
    static constexpr std::int32_t defaultThreshold = 10;

    // Runs the check once and updates the counter. True: open the rate prompt
    // now (and request no game-win advertisement at this level end).
    static bool run(wn::PreferenceStore& prefs);

    LevelEndRateCheck() = delete;
};
