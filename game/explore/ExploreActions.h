#pragma once
// What the explorer does next: one of the things a player can do on the screen
// in front of it, picked at random (seeded), written as the script lines that
// do it through the real input path.
#include "engine/platform/LocalDateTime.h"

#include <random>
#include <string>
#include <vector>

namespace wn {
class ScriptRunner;
}

namespace explore {

struct Action {
    std::string description; // how the log names it: tap "Unlock" (Canvas/...)
    std::vector<std::string> lines;
};

// "YYYY-MM-DD", as the `date` command takes it.
std::string dateText(const wn::LocalDateTime& day);

// `today` is the date the game sees; a jump to the next day moves it on.
// The runner is the one whose lines will do it (its screen and reference fit).
Action chooseAction(wn::ScriptRunner& runner, std::mt19937_64& random, const wn::LocalDateTime& today);

} // namespace explore
