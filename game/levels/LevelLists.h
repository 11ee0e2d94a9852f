#pragma once
// The lists of one word level as the catalogue gives them, in document order.
// The level controller derives from this, so GameplayManager::isBonus and
// gameplayManager->targetWords name these very members.
#include <string>
#include <vector>

struct LevelLists {
    // The level being played is a bonus level; process-wide, set again at
    // every level start.
    static bool isBonus;

    std::vector<std::string> offeredLetters;
    std::vector<std::string> targetWords;
    std::vector<std::string> additionalWords;
    std::vector<std::string> solvedWords;
    std::vector<std::string> offeredBonusLetters;

    void clear();
};
