/*
 * Checks how the word lists are loaded and queried: a word's tier, why it is excluded, whether it
 * is blocked, and which extras a set of letters can form. Most tests share the one fixtureWords()
 * instance, which is loaded on first use and only read afterwards. The tests for missing files and
 * for an installed SCOWL load a WordLists of their own.
 */
#include "CheckerTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace wn::contentcheck::test {
namespace {

// Takes lowercase a to z only, since each letter's distance from 'a' is the index: "stop" adds one
// at 14, 15, 18 and 19.
LetterCounts countsOf(std::string_view letters) {
    LetterCounts counts{};
    for (char c : letters)
        ++counts[c - 'a'];
    return counts;
}

TEST(WordLists, ReadsTiersAndExclusionsFromTheScowlFolder) {
    const WordLists& words = fixtureWords();
    struct Case {
        const char* word;
        int tier;
        ExcludedKind excluded;
    };
    // Tier 0 stands for a word that is not listed. Exclusion is separate from the tier: ops keeps
    // its tier of 35 and is still marked as an abbreviation.
    const Case cases[] = {
        {"top", 10, ExcludedKind::None},  // listed in 10 and 20: the smaller tier wins
        {"opts", 50, ExcludedKind::None}, //
        {"ops", 35, ExcludedKind::Abbreviation},
        {"sop", 60, ExcludedKind::ProperName}, // from a regional variant's list
        {"Pots", 0, ExcludedKind::None},       // capitals never match a level's word
        {"tops's", 0, ExcludedKind::None},     // nor do possessives
        {"Sopwith", 0, ExcludedKind::None},
        {"zzz", 0, ExcludedKind::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words.tier(c.word), c.tier) << c.word;
        EXPECT_EQ(words.excluded(c.word), c.excluded) << c.word;
    }
}

// Neither a comment's text nor the empty string may become an entry.
TEST(WordLists, BlockListSkipsCommentsAndBlankLines) {
    const WordLists& words = fixtureWords();
    EXPECT_TRUE(words.blocked("sot"));
    EXPECT_FALSE(words.blocked("# words no level may show"));
    EXPECT_FALSE(words.blocked(""));
}

// The vectors are compared in order, so the result must be alphabetical. It includes "stop" itself
// and its full anagrams, not just shorter words.
TEST(WordLists, FormableExtrasLeaveOutExcludedBlockedAndRareWords) {
    // stop's letters also spell ops (abbreviation), sop (proper name) and sot (blocked).
    EXPECT_EQ(
        fixtureWords().formableExtras(countsOf("stop")),
        (std::vector<std::string>{"opt", "opts", "post", "pot", "pots", "spot", "stop", "top", "tops"}));
    // era is tier 70, beyond what an extra may be.
    EXPECT_EQ(fixtureWords().formableExtras(countsOf("aert")),
              (std::vector<std::string>{"art", "ate", "eat", "rat", "rate", "tar", "tea", "tear"}));
}

TEST(WordLists, MissingFilesAreReported) {
    WordLists words;
    std::string error;
    EXPECT_FALSE(words.loadScowl(fixturePath("no-such-folder"), error));
    EXPECT_NE(error.find("no english-words.N lists"), std::string::npos) << error;
    EXPECT_FALSE(words.loadBlocklist(fixturePath("no-such-file.txt"), error));
    EXPECT_NE(error.find("cannot read block list"), std::string::npos) << error;
}

TEST(WordLists, InstalledScowlGivesTheExpectedTiers) {
    const std::filesystem::path dir = "/usr/share/dict/scowl";
    // Skips rather than fails on a machine without the lists, as the result depends on what is
    // installed.
    if (!std::filesystem::exists(dir / "english-words.10")) GTEST_SKIP() << "SCOWL is not installed";
    WordLists words;
    std::string error;
    // An assertion, because the lookups below mean nothing if loading failed.
    ASSERT_TRUE(words.loadScowl(dir, error)) << error;
    EXPECT_EQ(words.tier("cat"), 10);
    EXPECT_EQ(words.tier("tops"), 20);
    EXPECT_EQ(words.tier("zebra"), 35);
    EXPECT_EQ(words.tier("tar"), 35);
    EXPECT_EQ(words.excluded("cum"), ExcludedKind::Abbreviation);
}

} // namespace
} // namespace wn::contentcheck::test
