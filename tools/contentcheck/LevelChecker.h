#pragma once
// The quality rules of one level: spelling of its lists, word tiers and
// exclusions, what its letters can form, the grid limits and its extras.
#include "tools/contentcheck/Report.h"
#include "tools/contentcheck/WordLists.h"

#include <string>
#include <string_view>
#include <vector>

namespace wn::contentcheck {

// One list element of a level, split at every comma the way the game splits it.
struct LevelList {
    bool present = false; // the element exists and holds plain text only
    int line = 0;
    std::vector<std::string> items;
};

struct LevelData {
    Address at;
    int line = 0;
    int ordinal = 0; // position among all levels of the catalogue, in document order
    bool bonus = false;
    LevelList letters;
    LevelList words;
    LevelList extras; // additional_words
    LevelList solved;
    LevelList additionalLetters;
};

// What the catalogue-wide rules and the statistics need to know of a level.
struct LevelSummary {
    bool offeredKnown = false; // the level's offered letters could be read
    LetterCounts offered{};
    int offeredCount = 0;
    int targets = 0;
    int extras = 0;
};

class LevelChecker {
  public:
    LevelChecker(const WordLists& words, Report& report, std::string_view file);

    LevelSummary check(const LevelData& level);

  private:
    enum class Role { Target, Extra, Solved };

    // The checks that follow from a word's spelling alone; false when the
    // item is not a plain lower-case word, so nothing else can be said of it.
    bool checkWord(const LevelData& level, const std::string& word, Role role, int line);
    void readLetters(const LevelData& level, const LevelList& list, std::string_view element,
                     LetterCounts& counts);
    // The words of an optional list: an empty element is an empty list, but
    // an empty item beside others is a fault.
    std::vector<std::string> wordItems(const LevelData& level, const LevelList& list,
                                       std::string_view element);
    void fault(const LevelData& level, int line, std::string message);

    const WordLists& words_;
    Report& report_;
    std::string file_;

    // Per level, set up by check().
    LetterCounts offered_{};
    bool offeredKnown_ = false;
    std::size_t longestWord_ = 8;
    std::string gridName_;
};

} // namespace wn::contentcheck
