/*
 * Empties the five lists of a level and leaves the shared isBonus flag as it is.
 */
#include "game/levels/LevelLists.h"

bool LevelLists::isBonus = false;

void LevelLists::clear() {
    offeredLetters.clear();
    targetWords.clear();
    additionalWords.clear();
    solvedWords.clear();
    offeredBonusLetters.clear();
}
