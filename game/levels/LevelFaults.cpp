/*
 * Judges one level's lists twice: describe turns what is wrong into a text for the log, and
 * fitsTheScreen answers yes or no on size alone. LevelsParser asks describe first and refuses the
 * level only when its text is not empty and fitsTheScreen says no, so an unwinnable level that
 * fits is logged and still played. Both work out the circle count, the row count and the longest
 * word by the same formulas, so a change to one of these belongs in both. Neither keeps any state
 * between calls.
 */
#include "game/levels/LevelFaults.h"

#include <algorithm>
#include <array>

namespace LevelFaults {
namespace {

// Works on single bytes: a capital, a padded item such as "a ", or a letter that takes several
// bytes in UTF-8 is refused. The range is also what keeps the index into the 26 counters valid.
bool isLetter(const std::string& item) {
    return item.size() == 1 && item[0] >= 'a' && item[0] <= 'z';
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

} // namespace

std::string describe(const LevelLists& lists, bool bonus) {
    std::string faults;
    auto fault = [&faults](const std::string& text) {
        if (!faults.empty()) faults += "; ";
        faults += text;
    };

    // Counts per letter, so a letter offered twice may be used twice in one word.
    std::array<int, 26> offered{};
    std::size_t letterCount = 0;
    auto readLetters = [&](const std::vector<std::string>& items, const char* element) {
        for (const std::string& item : items) {
            if (item.empty() && items.size() == 1) continue; // an empty element: reported below
            if (!isLetter(item)) {
                fault(std::string("<") + element + "> item " + quoted(item) +
                      " is not one lower-case letter");
                continue;
            }
            ++offered[size_t(item[0] - 'a')];
            ++letterCount;
        }
    };
    readLetters(lists.offeredLetters, "letters");
    if (bonus) readLetters(lists.offeredBonusLetters, "additional_letters");
    if (letterCount == 0) fault("no letters");
    // Counts list items, not accepted letters, so a malformed item still takes up room here.
    const std::size_t onCircle = lists.offeredLetters.size() + (bonus ? lists.offeredBonusLetters.size() : 0);
    if (onCircle > circleCapacity)
        fault(std::to_string(onCircle) + " letters; the circle holds at most " +
              std::to_string(circleCapacity));

    const std::vector<std::string>& targets = lists.targetWords;
    // Splitting an empty element gives one empty item, not an empty list, so both forms mean that
    // there are no words.
    const bool noWords = targets.empty() || (targets.size() == 1 && targets[0].empty());
    if (noWords) fault("no words");

    // The grid lays out the targets, and on bonus levels the solved words too.
    const bool twoColumns = bonus || targets.size() > 3;
    // Three targets on an ordinary level stay in one column with words up to 8 letters; a fourth
    // target, or the bonus flag, lowers the limit to 7.
    const std::size_t longest = twoColumns ? twoColumnLongest : oneColumnLongest;
    const std::size_t rows = targets.size() + (bonus ? lists.solvedWords.size() : 0);
    if (!noWords && rows > gridRows)
        fault(std::to_string(rows) + " grid rows; the grid holds at most " + std::to_string(gridRows));
    auto checkLength = [&](const std::string& word, const char* role) {
        if (word.size() > longest)
            fault(std::string(role) + " " + quoted(word) + " has " + std::to_string(word.size()) +
                  " letters; a " + (twoColumns ? "two" : "one") + "-column grid takes at most " +
                  std::to_string(longest));
    };
    for (const std::string& word : targets) {
        if (noWords) break;
        if (word.empty()) {
            fault("<words> has an empty item");
            continue;
        }
        checkLength(word, "word");
        // A fresh copy for each word, because words do not use up each other's letters.
        std::array<int, 26> left = offered;
        bool formable = true;
        for (char c : word) {
            // The range test must come first, as it guards the index. With one a and one b
            // offered, "aba" takes a (1 to 0), then b (1 to 0), and fails on the second a, whose
            // count is already 0.
            if (c < 'a' || c > 'z' || left[size_t(c - 'a')]-- == 0) {
                formable = false;
                break;
            }
        }
        // With no letters at all every word would fail, and "no letters" has already said so.
        if (!formable && letterCount > 0)
            fault("word " + quoted(word) + " cannot be formed from the letters");
    }
    // Solved words are only measured, never checked against the letters.
    if (bonus)
        for (const std::string& word : lists.solvedWords)
            if (!(word.empty() && lists.solvedWords.size() == 1)) checkLength(word, "solved word");
    return faults;
}

// Whenever this is false, describe has something to say as well; the caller depends on that, since
// it stops at an empty text.
bool fitsTheScreen(const LevelLists& lists, bool bonus) {
    const std::size_t onCircle = lists.offeredLetters.size() + (bonus ? lists.offeredBonusLetters.size() : 0);
    if (onCircle > circleCapacity) return false;
    const std::vector<std::string>& targets = lists.targetWords;
    const std::size_t rows = targets.size() + (bonus ? lists.solvedWords.size() : 0);
    if (rows > gridRows) return false;
    // The condition groups as (bonus or more than three targets), then picks the limit.
    const std::size_t longest = bonus || targets.size() > 3 ? twoColumnLongest : oneColumnLongest;
    auto tooLong = [longest](const std::string& w) { return w.size() > longest; };
    if (std::any_of(targets.begin(), targets.end(), tooLong)) return false;
    return !bonus || std::none_of(lists.solvedWords.begin(), lists.solvedWords.end(), tooLong);
}

} // namespace LevelFaults
