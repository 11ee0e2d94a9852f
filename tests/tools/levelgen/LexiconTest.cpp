/*
 * Fills small lexicons from list files in a temporary directory or word by word, and checks which
 * words are usable, at which tier, and which can be formed from given letters. Words and
 * exclusions go in first, build then applies the block list, and the queries come after it.
 */
#include "tools/levelgen/Lexicon.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wn::levelgen {
namespace {

// Copies the texts out in the order returned, so a result can be compared with plain strings.
std::vector<std::string> texts(const std::vector<const LexWord*>& words) {
    std::vector<std::string> out;
    for (const LexWord* w : words)
        out.push_back(w->text);
    return out;
}

// Gives each test a directory with an empty list for each tier in kTiers, because loadScowl fails
// when one is missing. A test then overwrites the lists it needs.
class ScowlFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("levelgen-scowl-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        for (int tier : kTiers)
            write("english-words." + std::to_string(tier), "");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Replaces what the file held. The temporary stream closes at the end of the statement, so the
    // text is on disk before loadScowl reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    std::filesystem::path dir_;
};

TEST_F(ScowlFixture, TierIsTheFirstListNamingTheWord) {
    write("english-words.10", "cat\n");
    // Names cat again, but the word keeps tier 10 from the smaller list.
    write("english-words.35", "cat\ntabby\n");
    write("english-words.60", "ocelot\n");
    write("english-words.70", "caracal\n"); // beyond what is read
    Lexicon lex;
    ASSERT_TRUE(lex.loadScowl(dir_));
    lex.build(BlockList{});
    EXPECT_EQ(lex.tier("cat"), 10);
    EXPECT_EQ(lex.tier("tabby"), 35);
    EXPECT_EQ(lex.tier("ocelot"), 60);
    EXPECT_EQ(lex.tier("caracal"), 0);
    EXPECT_EQ(lex.tier("dog"), 0);
}

TEST_F(ScowlFixture, ExclusionListsAreFoundByName) {
    // Each of these is an ordinary tier 10 word, so none is turned down for being unknown.
    write("english-words.10", "sec\npend\nrose\nbill\ncan't\nits\n");
    // An exclusion list counts even at 70, a level at which word lists are not read.
    write("british-abbreviations.70", "sec\n");
    write("english-abbreviations.10", "pend\n");
    write("american-proper-names.50", "Rose\nbill\n");
    write("english-contractions.10", "can't\n");
    Lexicon lex;
    ASSERT_TRUE(lex.loadScowl(dir_));
    lex.build(BlockList{});
    EXPECT_FALSE(lex.usable("sec"));
    EXPECT_FALSE(lex.usable("pend"));
    EXPECT_FALSE(lex.usable("bill")); // a lower-case entry of a name list
    EXPECT_TRUE(lex.usable("rose"));  // "Rose" the name is not "rose" the flower
    EXPECT_FALSE(lex.usable("can't"));
    EXPECT_TRUE(lex.usable("its"));
}

TEST_F(ScowlFixture, MissingTierListFailsLoudly) {
    std::filesystem::remove(dir_ / "english-words.35");
    log::setEchoToStderr(false);
    log::Capture cap;
    Lexicon lex;
    EXPECT_FALSE(lex.loadScowl(dir_));
    EXPECT_TRUE(cap.contains("english-words.35"));
    log::setEchoToStderr(true);
}

TEST(Lexicon, LexicalRules) {
    Lexicon lex;
    // damn and snob share tier 10 with tea, so only the block list and the exclusion can turn them
    // down.
    for (const char* w : {"tea", "at", "tea's", "Tea", "teas", "damn", "ocelot", "snob"})
        lex.addWord(w, 10);
    lex.addWord("rare", 70);
    lex.addExcluded("snob");
    BlockList blocked;
    ASSERT_TRUE(blocked.parse("damn\n", "test"));
    lex.build(blocked);
    const std::pair<const char*, bool> cases[] = {
        {"tea", true},  {"teas", true},  {"ocelot", true}, {"at", false},   {"tea's", false},
        {"Tea", false}, {"damn", false}, {"snob", false},  {"rare", false},
    };
    for (const auto& [word, usable] : cases)
        EXPECT_EQ(lex.usable(word), usable) << word;
}

TEST(Lexicon, FormableRespectsCountsAndTier) {
    Lexicon lex;
    lex.addWord("eel", 10);
    lex.addWord("lee", 35);
    lex.addWord("eels", 20);
    lex.addWord("else", 50);
    lex.addWord("sel", 10);
    // Needs two s, and eels has one, so it is in no result below.
    lex.addWord("less", 10);
    lex.build(BlockList{});
    // Results are in alphabetical order, not in order of tier or of adding.
    EXPECT_EQ(texts(lex.formable(LetterBag("eels"), 60)),
              (std::vector<std::string>{"eel", "eels", "else", "lee", "sel"}));
    // The limit is inclusive: eels at tier 20 stays, while lee at 35 and else at 50 drop out.
    EXPECT_EQ(texts(lex.formable(LetterBag("eels"), 20)), (std::vector<std::string>{"eel", "eels", "sel"}));
    EXPECT_EQ(texts(lex.formable(LetterBag("els"), 60)), (std::vector<std::string>{"sel"}));
    EXPECT_TRUE(lex.formable(LetterBag("xyz"), 60).empty());
}

} // namespace
} // namespace wn::levelgen
