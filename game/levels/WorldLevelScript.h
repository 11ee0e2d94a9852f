#pragma once
// On child 1 of every world tab and level tile: the address the tab or tile
// stands for, filled in by the list builders, and its press handlers.
#include "engine/scene/Component.h"

#include <cstdint>

class WorldLevelScript : public wn::Component {
  public:
    std::int32_t packIndex = 0;
    std::int32_t worldIndex = 0;
    std::int32_t levelIndex = 0;

    // A world tab was pressed: selects its world and opens it when unlocked.
    void WorldSelected();
    // A level tile was pressed: selects its level and starts it when unlocked.
    void LevelSelected();

    // Unlock tests against the player's next level in the live parser.
    static bool worldUnlocked(int pack, int world);
    static bool levelUnlocked(int pack, int world, int level);
};
