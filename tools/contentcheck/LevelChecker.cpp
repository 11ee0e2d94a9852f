/*
 * Judges one level at a time and hands each problem to the report as a fault, going on after it so
 * that one pass shows as many as it can. check() first sums the offered letters, then picks the
 * grid's column layout, and only then passes targets, solved words and extras through checkWord().
 * That order matters: offered_, offeredKnown_, longestWord_ and gridName_ are members that check()
 * sets anew for each level and checkWord() reads. The accepted words gather in three sets, from
 * which the closing checks judge the level as a whole.
 */
#include "tools/contentcheck/LevelChecker.h"
#include "game/levels/LevelFaults.h"

#include <algorithm>
#include <unordered_set>

namespace wn::contentcheck {
namespace {

// The level screen's own limits (game/levels/LevelFaults.h), which the game
// refuses a level by: the grid has twelve rows, shared by targets and solved
// words; a one-column grid row spans 8 tiles, a two-column one 7; the circle
// holds 10 letters.
constexpr std::size_t kMaxGridRows = LevelFaults::gridRows;
constexpr std::size_t kOneColumnLongest = LevelFaults::oneColumnLongest;
constexpr std::size_t kTwoColumnLongest = LevelFaults::twoColumnLongest;
constexpr std::size_t kCircleCapacity = LevelFaults::circleCapacity;
// A tier equal to a limit passes, one above it is a fault. The messages in checkWord() spell out
// 35, 100, 10 and 20 as plain text, so a change here needs the same change there.
constexpr int kTargetTierLimit = 35;
constexpr int kSolvedTierLimit = 35;
// The opening stretch of a catalogue sticks to the most common words.
constexpr int kEarlyLevels = 100;
constexpr int kEarlyTierLimit = 20;

bool hasSpace(std::string_view s) {
    return s.find_first_of(" \t\r\n") != std::string_view::npos;
}

// Compares plain char ranges and asks no locale, so capitals, digits, hyphens and the bytes of
// accented letters all fail. An empty string passes.
bool lowerAlpha(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Spends a copy of the offered letters, one per character: with a single l on offer, "ball" takes
// that count to 0 and then to -1, and fails. The word must already have passed lowerAlpha(), since
// each character becomes an index.
bool formable(std::string_view word, const LetterCounts& offered) {
    LetterCounts left = offered;
    for (char c : word)
        if (--left[c - 'a'] < 0) return false;
    return true;
}

// One empty item stands for a list with nothing in it. Two or more empty items do not count as
// that; they are reported one by one.
bool isEmptyList(const LevelList& list) {
    return list.items.size() == 1 && list.items[0].empty();
}

const char* excludedName(ExcludedKind kind) {
    switch (kind) {
    case ExcludedKind::Abbreviation:
        return "an abbreviation";
    case ExcludedKind::ProperName:
        return "a proper name";
    case ExcludedKind::Contraction:
        return "a contraction";
    case ExcludedKind::None:
        break;
    }
    return "";
}

using StringSet = std::unordered_set<std::string>;

} // namespace

LevelChecker::LevelChecker(const WordLists& words, Report& report, std::string_view file)
    : words_(words), report_(report), file_(file) {}

void LevelChecker::fault(const LevelData& level, int line, std::string message) {
    report_.fault(file_, line, level.at, std::move(message));
}

// Adds the valid letters to counts and leaves the bad ones out, so later checks work with what
// remains. An absent list returns without a fault; check() notes that case in offeredKnown_.
void LevelChecker::readLetters(const LevelData& level, const LevelList& list, std::string_view element,
                               LetterCounts& counts) {
    if (!list.present) return;
    std::string tag = "<" + std::string(element) + ">";
    if (isEmptyList(list)) {
        fault(level, list.line, tag + " is empty");
        return;
    }
    for (const std::string& item : list.items) {
        // Whitespace is tested before length, so "a " is reported for its space and not for being
        // two characters long.
        if (item.empty())
            fault(level, list.line, tag + " has an empty item");
        else if (hasSpace(item))
            fault(level, list.line, tag + " item " + quote(item) + " contains whitespace");
        else if (item.size() != 1 || !lowerAlpha(item))
            fault(level, list.line, tag + " item " + quote(item) + " is not one lower-case letter a-z");
        else
            ++counts[item[0] - 'a'];
    }
}

// Unlike the letters, an empty word list is no fault here and simply yields nothing. Empty items
// are reported and dropped, so callers never see an empty word.
std::vector<std::string> LevelChecker::wordItems(const LevelData& level, const LevelList& list,
                                                 std::string_view element) {
    if (!list.present || isEmptyList(list)) return {};
    std::vector<std::string> items;
    for (const std::string& item : list.items) {
        if (item.empty())
            fault(level, list.line, "<" + std::string(element) + "> has an empty item");
        else
            items.push_back(item);
    }
    return items;
}

// The result says whether the word is well formed, not whether it is free of faults. False keeps
// it out of the caller's sets; a word with a wrong tier or unformable letters still returns true,
// so duplicates and overlaps with other lists are found too.
bool LevelChecker::checkWord(const LevelData& level, const std::string& word, Role role, int line) {
    const char* roleName = role == Role::Target ? "target " : role == Role::Extra ? "extra " : "solved word ";
    std::string name = roleName + quote(word);
    if (hasSpace(word)) {
        fault(level, line, name + " contains whitespace");
        return false;
    }
    if (!lowerAlpha(word)) {
        fault(level, line, name + " is not lower case a-z");
        return false;
    }
    if (word.size() < 3) {
        fault(level, line, name + " is shorter than 3 letters");
        return false;
    }
    int tier = words_.tier(word);
    if (tier == 0) {
        fault(level, line, name + " is not in the SCOWL word lists");
        return true;
    }
    // From here on nothing returns early, so one word can collect several faults.
    if (ExcludedKind kind = words_.excluded(word); kind != ExcludedKind::None)
        fault(level, line, name + " is listed as " + excludedName(kind));
    if (words_.blocked(word)) fault(level, line, name + " is on the block list");

    std::string tierText = name + " is tier " + std::to_string(tier);
    switch (role) {
    case Role::Target:
        if (tier > kTargetTierLimit)
            fault(level, line, tierText + "; targets stay within tier 35");
        else if (level.ordinal < kEarlyLevels && tier > kEarlyTierLimit)
            fault(level, line, tierText + "; the first 100 levels take only tiers 10 and 20");
        break;
    case Role::Solved:
        if (tier > kSolvedTierLimit) fault(level, line, tierText + "; solved words stay within tier 35");
        break;
    case Role::Extra:
        if (tier > kExtraTierLimit) fault(level, line, tierText + "; extras stay within tier 60");
        break;
    }

    if (offeredKnown_ && !formable(word, offered_))
        fault(level, line, name + " cannot be formed from the offered letters");
    // Extras take no grid row, so their length is not limited here.
    if (role != Role::Extra && word.size() > longestWord_)
        fault(level, line,
              name + " has " + std::to_string(word.size()) + " letters; a " + gridName_ +
                  " grid takes at most " + std::to_string(longestWord_));
    return true;
}

// The summary is complete before the early return below, so a faulty level still delivers its
// counts.
LevelSummary LevelChecker::check(const LevelData& level) {
    LevelSummary summary;

    LetterCounts letters{};
    LetterCounts bonusLetters{};
    readLetters(level, level.letters, "letters", letters);
    bool hasBonusLetters = false;
    if (level.bonus) {
        readLetters(level, level.additionalLetters, "additional_letters", bonusLetters);
        hasBonusLetters = std::any_of(bonusLetters.begin(), bonusLetters.end(), [](int n) { return n > 0; });
    } else if (level.additionalLetters.present && !isEmptyList(level.additionalLetters)) {
        fault(level, level.additionalLetters.line, "an ordinary level has additional letters");
    }
    // With a letter list absent the offer is only partly known, and testing words against it would
    // raise false faults. A list that is present but empty still counts as known.
    offeredKnown_ = level.letters.present && (!level.bonus || level.additionalLetters.present);
    for (int i = 0; i < 26; ++i)
        offered_[i] = letters[i] + bonusLetters[i];
    summary.offeredKnown = offeredKnown_;
    summary.offered = offered_;
    for (int n : offered_)
        summary.offeredCount += n;
    if (size_t(summary.offeredCount) > kCircleCapacity)
        fault(level, level.letters.line,
              std::to_string(summary.offeredCount) + " letters; the circle holds at most " +
                  std::to_string(kCircleCapacity));

    std::vector<std::string> solved = wordItems(level, level.solved, "solved_words");
    if (!level.bonus && !solved.empty()) {
        // Ordinary levels lay out only their targets; these words would never show.
        fault(level, level.solved.line, "an ordinary level has solved words");
        // Cleared before the rows are counted, so these words do not also raise a grid fault.
        solved.clear();
    }

    const std::vector<std::string>& targets = level.words.items;
    summary.targets = level.words.present ? static_cast<int>(targets.size()) : 0;
    // An ordinary level with three targets gets one column and words up to 8 letters; a fourth
    // target makes it two columns and 7.
    bool twoColumns = level.bonus || targets.size() >= 4;
    longestWord_ = twoColumns ? kTwoColumnLongest : kOneColumnLongest;
    gridName_ = twoColumns ? "two-column" : "one-column";

    StringSet targetSet;
    if (level.words.present) {
        if (targets.size() > kMaxGridRows)
            fault(level, level.line,
                  std::to_string(targets.size()) + " targets; the grid holds at most " +
                      std::to_string(kMaxGridRows));
        else if (targets.size() + solved.size() > kMaxGridRows)
            fault(level, level.line,
                  std::to_string(targets.size()) + " targets and " + std::to_string(solved.size()) +
                      " solved words; the grid holds at most " + std::to_string(kMaxGridRows) + " rows");
        if (isEmptyList(level.words)) {
            fault(level, level.words.line, "<words> is empty");
        } else {
            for (const std::string& word : targets) {
                if (word.empty()) {
                    fault(level, level.words.line, "<words> has an empty item");
                    continue;
                }
                if (!checkWord(level, word, Role::Target, level.words.line)) continue;
                if (!targetSet.insert(word).second)
                    fault(level, level.words.line, "target " + quote(word) + " is listed twice");
            }
        }
    }

    StringSet solvedSet;
    for (const std::string& word : solved) {
        if (!checkWord(level, word, Role::Solved, level.solved.line)) continue;
        if (targetSet.count(word))
            fault(level, level.solved.line, "solved word " + quote(word) + " is also a target");
        solvedSet.insert(word);
    }

    std::vector<std::string> extras = wordItems(level, level.extras, "additional_words");
    summary.extras = static_cast<int>(extras.size());
    StringSet extraSet;
    for (const std::string& word : extras) {
        if (!checkWord(level, word, Role::Extra, level.extras.line)) continue;
        if (targetSet.count(word))
            fault(level, level.extras.line, "extra " + quote(word) + " is also a target");
        if (solvedSet.count(word))
            fault(level, level.extras.line, "extra " + quote(word) + " is also a solved word");
        extraSet.insert(word);
    }

    if (!offeredKnown_ || !level.words.present || targetSet.empty()) return summary;

    // Equal length plus formable means every letter is spent: with c, r, a, t, e offered, "crate"
    // qualifies and "cat" does not. formable() is asked again because targetSet may hold words
    // that failed it.
    bool usesAll = std::any_of(targetSet.begin(), targetSet.end(), [&](const std::string& w) {
        return static_cast<int>(w.size()) == summary.offeredCount && formable(w, offered_);
    });
    if (!usesAll)
        fault(level, level.line,
              "no target uses all " + std::to_string(summary.offeredCount) + " offered letters");

    if (level.bonus && hasBonusLetters) {
        // With c, a, t as letters and s as the additional one, "cats" needs the bonus and "cat"
        // does not.
        bool needsBonus = std::any_of(targetSet.begin(), targetSet.end(), [&](const std::string& w) {
            return formable(w, offered_) && !formable(w, letters);
        });
        if (!needsBonus) fault(level, level.line, "no target needs the additional letters");
    }

    // Past the longest grid word the level has failed above already, and the
    // combinations would only cost time.
    if (level.extras.present && level.solved.present &&
        summary.offeredCount <= static_cast<int>(kOneColumnLongest)) {
        for (const std::string& word : words_.formableExtras(offered_))
            if (!targetSet.count(word) && !solvedSet.count(word) && !extraSet.count(word))
                fault(level, level.extras.line, "extra word missing: " + word);
    }
    return summary;
}

} // namespace wn::contentcheck
