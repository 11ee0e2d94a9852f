/*
 * Pins how a bag of letters behaves as a multiset: which words it can form, how its key identifies
 * it, which input makes it invalid and what removal leaves. Letter order makes no difference,
 * while the count of each letter does.
 */
#include "tools/levelgen/LetterBag.h"

#include <gtest/gtest.h>

namespace wn::levelgen {
namespace {

struct FormCase {
    const char* offered;
    const char* word;
    bool formable;
};

TEST(LetterBag, FormsWordsAsAMultiset) {
    // The empty word needs no letters and can be formed. A capital or an apostrophe rules a word
    // out even when its letters are there, as with Cab from abc.
    const FormCase cases[] = {
        {"aet", "eat", true},         {"aet", "tea", true},         {"aet", "tee", false}, // one e only
        {"eet", "tee", true},         {"aet", "eats", false},       {"aest", "eat", true},
        {"llo", "loll", false},       {"lllo", "loll", true},       {"abc", "", true},
        {"abc", "Cab", false},        {"abc", "ca'b", false},       {"", "a", false},
        {"aeinrst", "retains", true}, {"aeinrst", "retinas", true}, {"aeinrst", "strainer", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LetterBag(c.offered).canForm(c.word), c.formable) << c.offered << " -> " << c.word;
}

TEST(LetterBag, KeyIgnoresOrderAndKeepsRepeats) {
    EXPECT_EQ(LetterBag("tea").key(), "aet");
    EXPECT_EQ(LetterBag("eat").key(), LetterBag("ate").key());
    EXPECT_EQ(LetterBag("lol").key(), "llo");
    EXPECT_NE(LetterBag("lol").key(), LetterBag("lo").key());
}

TEST(LetterBag, RejectsNonLetters) {
    EXPECT_TRUE(LetterBag("abc").valid());
    EXPECT_FALSE(LetterBag("aBc").valid());
    EXPECT_FALSE(LetterBag("it's").valid());
}

TEST(LetterBag, RemoveAndContains) {
    LetterBag bag("seat");
    EXPECT_TRUE(bag.contains(LetterBag("tea")));
    EXPECT_FALSE(bag.contains(LetterBag("seats")));
    EXPECT_TRUE(bag.remove('s'));
    // The only s has gone, so this fails and leaves the bag at three letters.
    EXPECT_FALSE(bag.remove('s'));
    EXPECT_FALSE(bag.remove('?'));
    EXPECT_EQ(bag.size(), 3);
    EXPECT_EQ(bag, LetterBag("tea"));
}

} // namespace
} // namespace wn::levelgen
