#pragma once
// What makes one catalogue feel like itself: its names, its size and the
// shape of its difficulty ramp. The ramp moves through offered-letter counts
// at fixed points of the catalogue and raises the number of target words
// smoothly from 3 to 12, so each level asks a little more than the last.
#include <cstdint>
#include <string>
#include <vector>

namespace wn::levelgen {

class CatalogueProfile {
  public:
    std::string name;
    std::vector<std::string> packNames;
    std::vector<std::vector<std::string>> worldTitles; // one list per pack
    int levelsPerWorld = 60;

    int threeLetterLevels = 3; // the opening levels of pure three-letter anagrams
    double fourUntil = 0.06;   // progress (0..1) up to which levels offer 4 letters
    double fiveUntil = 0.30;
    double sixUntil = 0.62;    // then 7 letters to the end
    double wordExponent = 1.0; // < 1 raises the word count faster early on
    double lengthBias = 1.0;   // > 1 favours longer target words
    int bonusPeriod = 10;
    int bonusPhase = 9;     // level i (0-based) is a bonus level when i % period == phase
    std::uint64_t salt = 0; // mixed into the seed so catalogues never share a stream

    // Story mode, "WordSearch": a gentle, even climb.
    static CatalogueProfile story();
    // The secondary word game, "WordSearch 2": quicker start, longer words.
    static CatalogueProfile secondary();

    int levelCount() const;
    bool isBonus(int level) const { return level % bonusPeriod == bonusPhase; }
    // Letters offered by ordinary level i.
    int lettersAt(int level) const;
    // The ramp's target-word count at level i, before the letters' limits apply.
    double wordsAt(int level) const;
    // Word counts that suit a number of offered letters.
    static int minWords(int letters);
    static int maxWords(int letters);
};

} // namespace wn::levelgen
