#pragma once
// A generated level catalogue as the game reads it: packs of worlds of levels.
#include <string>
#include <vector>

namespace wn::levelgen {

struct Level {
    bool bonus = false;
    std::string letters;           // offered letters in circle order
    std::string additionalLetters; // bonus levels only: the letters that join the circle
    std::vector<std::string> words;
    std::vector<std::string> additionalWords;
    std::vector<std::string> solvedWords;

    int offeredCount() const { return static_cast<int>(letters.size() + additionalLetters.size()); }
};

struct World {
    std::string title;
    std::vector<Level> levels;

    // The most letters any level of the world offers, shown on the world's tab.
    int maxLetters() const {
        int most = 0;
        for (const Level& l : levels)
            most = l.offeredCount() > most ? l.offeredCount() : most;
        return most;
    }
};

struct Pack {
    std::string name;
    std::vector<World> worlds;
};

struct Catalogue {
    std::string name; // also the file name, without ".xml"
    std::vector<Pack> packs;

    int levelCount() const {
        int n = 0;
        for (const Pack& p : packs)
            for (const World& w : p.worlds)
                n += static_cast<int>(w.levels.size());
        return n;
    }
};

} // namespace wn::levelgen
