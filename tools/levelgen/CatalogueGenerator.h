#pragma once
// Builds a catalogue from a profile and a seed. Every level is grown from one
// "key" word that uses all of its offered letters, so a level can always be
// cleared with its longest word; the other targets are drawn from the common
// words those letters spell, and every further word they spell becomes an extra.
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/CatalogueProfile.h"
#include "tools/levelgen/Lexicon.h"
#include "tools/levelgen/Rng.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wn::levelgen {

// Target words come from these tiers: the most common words for a new player's
// first levels, common words afterwards.
inline constexpr int kEarlyTargetTier = 20;
inline constexpr int kTargetTier = 35;
inline constexpr int kEarlyLevels = 100;
inline constexpr int kMaxGridWords = 12;

class CatalogueGenerator {
  public:
    // usedLetterSets collects the sorted offered letters of every level made, so
    // that no letter set repeats within a catalogue or across catalogues
    // generated with the same set.
    CatalogueGenerator(const Lexicon& lexicon, std::set<std::string>& usedLetterSets);

    // Empty optional (with a log line) when the word lists cannot fill the ramp.
    std::optional<Catalogue> generate(const CatalogueProfile& profile, std::uint64_t seed);

  private:
    struct PoolEntry {
        std::string key; // sorted letters
        int candidates;  // target-tier words the letters spell
        int tierSum;     // sum of those words' tiers: lower is more familiar
    };

    const std::vector<PoolEntry>& pool(int length, int maxTier);
    // Among `choices` random fitting sets, the most familiar one.
    std::optional<std::string> pickLetterSet(int length, int maxTier, int need, bool familiarFirst,
                                             int choices, Rng& rng);
    std::optional<Level> makeLevel(const CatalogueProfile& profile, int index, Rng& rng);
    std::vector<std::string> pickWords(std::vector<const LexWord*>& candidates, int count, double lengthBias,
                                       Rng& rng) const;
    std::string arrange(const std::string& letters, const std::vector<std::string>& avoid, Rng& rng) const;

    const Lexicon& lexicon_;
    std::set<std::string>& used_;
    std::map<std::pair<int, int>, std::vector<PoolEntry>> pools_;
};

} // namespace wn::levelgen
