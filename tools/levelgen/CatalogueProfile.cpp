/*
 * Holds two ready-made profiles and turns a level index into the ramp's numbers. Both profiles
 * start from the class defaults and override the names, the ramp points, the bonus phase and the
 * salt. A level's index divided by the last index gives a progress from 0 to 1, which picks the
 * letter count and the target-word count; the opening levels bypass this with fixed values. The
 * word limits depend on the letter count alone.
 */
#include "tools/levelgen/CatalogueProfile.h"

#include <algorithm>
#include <cmath>

namespace wn::levelgen {

CatalogueProfile CatalogueProfile::story() {
    CatalogueProfile p;
    p.name = "WordSearch";
    p.packNames = {"Sunrise", "Blossom", "Harvest", "Evergreen", "Lantern", "Starlight", "Horizon"};
    p.worldTitles = {
        {"Meadow", "Orchard", "Brook", "Willow", "Clover"},
        {"Tulip Lane", "Rose Arbor", "Lilac Hill", "Daisy Field", "Peony Court"},
        {"Wheatfield", "Apple Barn", "Pumpkin Patch", "Cider Mill", "Hayloft"},
        {"Pine Hollow", "Fern Glade", "Mossy Glen", "Cedar Ridge", "Birch Wood"},
        {"Firefly Path", "Candle Nook", "Ember Hearth", "Twilight Porch", "Glow Garden"},
        {"Moonrise", "Comet Trail", "Milky Way", "North Star", "Aurora"},
        {"Summit", "Valley View", "Cloud Peak", "Far Shore", "Homecoming"},
    };
    // With 35 worlds of 60 levels there are 2100 levels, so progress is level / 2099: levels 0-2
    // offer 3 letters, 3-125 offer 4, 126-629 offer 5, 630-1301 offer 6 and the rest 7.
    p.threeLetterLevels = 3;
    p.fourUntil = 0.06;
    p.fiveUntil = 0.30;
    p.sixUntil = 0.62;
    p.wordExponent = 1.0;
    p.lengthBias = 1.0;
    p.bonusPhase = 9;
    p.salt = 0x53746f7279ULL;
    return p;
}

CatalogueProfile CatalogueProfile::secondary() {
    CatalogueProfile p;
    p.name = "WordSearch 2";
    p.packNames = {"Seashell", "Lagoon", "Harbor", "Voyage", "Island", "Deep Blue", "Homeport"};
    p.worldTitles = {
        {"Sandy Cove", "Tide Pool", "Driftwood", "Pebble Bay", "Dune Path"},
        {"Palm Isle", "Coral Reef", "Blue Inlet", "Mangrove", "Shell Beach"},
        {"Lighthouse", "Old Pier", "Fish Market", "Boathouse", "Sea Wall"},
        {"Trade Winds", "Open Sea", "Compass Rose", "Spice Port", "Map Room"},
        {"Volcano", "Jungle Falls", "Parrot Point", "Hidden Bay", "Sunset Cliff"},
        {"Kelp Forest", "Pearl Grotto", "Whale Song", "Sunken Ship", "Starfish Hollow"},
        {"Sailmaker", "Quay Street", "Anchor Inn", "Tall Ships", "Welcome Home"},
    };
    p.threeLetterLevels = 2;
    p.fourUntil = 0.035;
    p.fiveUntil = 0.20;
    p.sixUntil = 0.50;
    // At progress 0.25 this gives about 6.4 target words, where an exponent of 1 gives 5.25.
    p.wordExponent = 0.7;
    p.lengthBias = 1.35;
    p.bonusPhase = 4;
    p.salt = 0x5365636f6e64ULL;
    return p;
}

int CatalogueProfile::levelCount() const {
    int worlds = 0;
    for (const auto& titles : worldTitles)
        worlds += static_cast<int>(titles.size());
    return worlds * levelsPerWorld;
}

int CatalogueProfile::lettersAt(int level) const {
    if (level < threeLetterLevels) return 3;
    // The last level reaches exactly 1. The max keeps a catalogue of one level or none from
    // dividing by zero.
    const double p = static_cast<double>(level) / std::max(1, levelCount() - 1);
    if (p < fourUntil) return 4;
    if (p < fiveUntil) return 5;
    if (p < sixUntil) return 6;
    return 7;
}

double CatalogueProfile::wordsAt(int level) const {
    if (level < threeLetterLevels) return 3.0;
    const double p = static_cast<double>(level) / std::max(1, levelCount() - 1);
    return 3.0 + 9.0 * std::pow(p, wordExponent);
}

int CatalogueProfile::minWords(int letters) {
    // Indexed by letter count; the clamp sends counts above 7 to the last entry. Five letters give
    // 4 here and 7 in maxWords.
    static constexpr int table[] = {3, 3, 3, 3, 3, 4, 5, 8};
    return table[std::clamp(letters, 0, 7)];
}

int CatalogueProfile::maxWords(int letters) {
    static constexpr int table[] = {3, 3, 3, 3, 5, 7, 10, 12};
    return table[std::clamp(letters, 0, 7)];
}

} // namespace wn::levelgen
