#pragma once
// The word knowledge the checker judges levels by: SCOWL tiers, the lists of
// abbreviations, proper names and contractions, and our own block list.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wn::contentcheck {

// The SCOWL size tiers, smallest (most common words) first.
inline constexpr std::array<int, 10> kScowlTiers{10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
// Words up to this tier are good enough to count as extras.
inline constexpr int kExtraTierLimit = 60;

enum class ExcludedKind : std::uint8_t { None, Abbreviation, ProperName, Contraction };

// Letter counts a..z of a multiset of letters.
using LetterCounts = std::array<int, 26>;

class WordLists {
  public:
    // Reads english-words.N for every tier and every *abbreviations*,
    // *proper-names* and *contractions* list in dir. False (with a reason)
    // when no word list could be read.
    bool loadScowl(const std::filesystem::path& dir, std::string& error);
    // One lower-case word per line; '#' lines and blank lines are skipped.
    bool loadBlocklist(const std::filesystem::path& file, std::string& error);

    // Keeps the smallest tier a word was seen in.
    void addWord(std::string_view word, int tier);
    void addExcluded(std::string_view word, ExcludedKind kind);
    void addBlocked(std::string_view word);

    // The SCOWL tier of word, or 0 when no english-words list has it.
    int tier(std::string_view word) const;
    ExcludedKind excluded(std::string_view word) const;
    bool blocked(std::string_view word) const;

    // Every word a level may offer as an extra (at least 3 letters, tier up to
    // kExtraTierLimit, not excluded, not blocked) that the letters can form,
    // sorted. Gives nothing when the letters allow too many combinations to
    // enumerate (far beyond what fits on a grid row).
    std::vector<std::string> formableExtras(const LetterCounts& offered) const;

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using WordMap = std::unordered_map<std::string, std::uint8_t, Hash, std::equal_to<>>;
    using WordSet = std::unordered_set<std::string, Hash, std::equal_to<>>;

    void buildIndex() const;
    void collect(const LetterCounts& left, int letter, std::string& key, std::vector<std::string>& out) const;

    WordMap tiers_;
    std::unordered_map<std::string, ExcludedKind, Hash, std::equal_to<>> excluded_;
    WordSet blocked_;

    // Sorted letters -> the candidate extras spelt with exactly those letters.
    // Built on first use, after every list has been read.
    mutable std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> bySignature_;
    mutable bool indexDirty_ = true;
};

} // namespace wn::contentcheck
