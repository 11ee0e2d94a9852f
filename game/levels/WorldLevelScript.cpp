/*
 * Turns presses on world tabs and level tiles into selections held in LevelsParser. A press stores
 * its index first, locked or not, and the live parser is asked to open the choice only when the
 * unlock test passes.
 */
#include "game/levels/WorldLevelScript.h"

#include "game/levels/LevelsParser.h"

bool WorldLevelScript::worldUnlocked(int pack, int world) {
    const LevelsParser* p = LevelsParser::levelParser;
    if (!p) return false;
    return pack < p->lastUnlockedPack || (pack == p->lastUnlockedPack && world <= p->lastUnlockedWorld);
}

bool WorldLevelScript::levelUnlocked(int pack, int world, int level) {
    const LevelsParser* p = LevelsParser::levelParser;
    if (!p) return false;
    // With 2/3/5 as the last unlocked pack/world/level, 2/2/9 is open and 2/3/6 is locked.
    if (pack < p->lastUnlockedPack) return true;
    if (pack != p->lastUnlockedPack) return false;
    if (world < p->lastUnlockedWorld) return true;
    return world == p->lastUnlockedWorld && level <= p->lastUnlockedLevel;
}

void WorldLevelScript::WorldSelected() {
    LevelsParser::selectedPack = packIndex;
    LevelsParser::selectedWorld = worldIndex;
    // The test is also false without a live parser, so the call below has one.
    if (!worldUnlocked(packIndex, worldIndex)) return;
    LevelsParser::levelParser->WorldSelected();
}

void WorldLevelScript::LevelSelected() {
    LevelsParser::selectedLevel = levelIndex;
    // Pack and world are the stored selection, not this tile's own packIndex and worldIndex.
    if (!levelUnlocked(LevelsParser::selectedPack, LevelsParser::selectedWorld, levelIndex)) return;
    LevelsParser::levelParser->LevelSelected();
}
