#pragma once
// The words levels are made of: SCOWL's english-words lists give each word a
// tier (10 = the most common words, 60 = still well known), and the
// abbreviation, proper-name and contraction lists plus our block list say what
// may never appear. Only words of tier 60 or less are kept; nothing rarer is
// ever offered, not even as an extra.
#include "tools/levelgen/BlockList.h"
#include "tools/levelgen/LetterBag.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wn::levelgen {

// The tiers read, smallest first; a word's tier is the first list naming it.
inline constexpr std::array<int, 7> kTiers{10, 20, 35, 40, 50, 55, 60};
inline constexpr int kExtraTierLimit = 60;
inline constexpr int kMinWordLength = 3;

struct LexWord {
    std::string text;
    int tier = 0;
};

class Lexicon {
  public:
    // Reads english-words.N for every tier and every *abbreviations*,
    // *proper-names* and *contractions* list of dir. False when a tier list is missing.
    bool loadScowl(const std::filesystem::path& dir);

    // Keeps the smallest tier a word is given.
    void addWord(std::string_view word, int tier);
    // A word that may never be used (an abbreviation, a name, a contraction).
    void addExcluded(std::string_view word);

    // Applies the lexical rules and the block list and indexes what is left.
    // Call once after every list has been read.
    void build(const BlockList& blocked);

    // The tier of word, or 0 when no list up to tier 60 has it.
    int tier(std::string_view word) const;
    // True for a word a level may use: a..z only, 3 letters or more, tier up
    // to 60, neither excluded nor blocked.
    bool usable(std::string_view word) const;

    // Every usable word of tier maxTier or less that bag can spell, sorted by
    // spelling.
    std::vector<const LexWord*> formable(const LetterBag& bag, int maxTier) const;

    // Every usable word, sorted by spelling.
    const std::vector<LexWord>& words() const { return words_; }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void collect(const std::array<int, 26>& counts, int letter, std::string& key, int maxTier,
                 std::vector<const LexWord*>& out) const;
    bool readList(const std::filesystem::path& file, int tier);

    std::unordered_map<std::string, int, Hash, std::equal_to<>> tiers_;
    std::unordered_set<std::string, Hash, std::equal_to<>> excluded_;
    std::vector<LexWord> words_;
    // Sorted letters -> indices into words_ of the words spelt with exactly those letters.
    std::unordered_map<std::string, std::vector<std::size_t>, Hash, std::equal_to<>> byKey_;
    std::unordered_set<std::string, Hash, std::equal_to<>> usable_;
};

} // namespace wn::levelgen
