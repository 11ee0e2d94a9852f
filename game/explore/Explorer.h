#pragma once
// The explorer: a tireless player. It runs the real game headless and, from a
// seeded random source, keeps doing what a player can do on the screen in
// front of it (tap what shows, twice, while a popup opens or closes; drag
// across the letters or round a room; press back; wait; close the game and
// start it again; come back the next day). Every input is a script line, so
// the steps it took are a script that replays them. After every step the
// rules of ExploreRules.h are checked; the first broken one stops the run.
#include "engine/platform/LocalDateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct ExploreOptions {
    uint64_t seed = 1;
    int steps = 300;                              // when minutes is 0
    double minutes = 0;                           // a time budget instead of a step count
    std::optional<std::filesystem::path> dataDir; // default: a fresh folder under `out`
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> shots; // screenshots every shotEvery steps and at a failure
    int shotEvery = 50;
    std::filesystem::path out = "explore-out";   // the log, and on a failure its replay, message and picture
    std::vector<std::filesystem::path> begin;    // scripts run before the first step (a start point)
    std::optional<std::filesystem::path> replay; // check the steps of this script instead of making them up
    std::optional<wn::LocalDateTime> date;
    std::vector<std::pair<std::string, std::string>> settings;
    int width = 540, height = 960;
    std::vector<std::string> ignored; // rules not checked (a known fault still open)
    bool echo = false;                // the step lines to standard output as well
};

// Runs the explorer; 0 when every step kept every rule, 1 at the first broken
// rule (its files are in options.out), 2 when the run could not start.
int runExplorer(const ExploreOptions& options, std::ostream& out, std::ostream& err);
