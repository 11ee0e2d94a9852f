/*
 * Runs the catalogue checker over small catalogues and compares the lines it reports with the
 * lines expected. Three tables feed parameterised tests: fixture files on disk, short inline XML
 * for structure faults, and generated levels for the grid and word rules. Each row goes through
 * checkLines, which returns the report in the order it was made, so a row fixes the order of the
 * faults as well as their wording. The single tests at the end cover limits that need built-up or
 * oversized input.
 */
#include "CheckerTestSupport.h"

#include <gtest/gtest.h>

namespace wn::contentcheck::test {
namespace {

using Lines = std::vector<std::string>;

// Each fixture is clean.xml with one fault put in; the expected lines name the
// fixture, the line of the element at fault and the level's address.
struct FixtureCase {
    const char* fixture;
    // Compared whole and in order, so a fault that brings on a second one must list both. In
    // upper_case_word.xml the target "Spot" is rejected and does not count as listing spot, so
    // that word is reported as a missing extra too.
    Lines expected;
};

const FixtureCase kFixtureCases[] = {
    {"clean.xml", {}},
    {"missing_bonus.xml", {"missing_bonus.xml:11: pack 0 world 0 level 1: level has no bonus attribute"}},
    {"comment_between_levels.xml",
     {"comment_between_levels.xml:11: pack 0 world 0 level 1: a comment between levels; the game would count "
      "it "
      "as a level"}},
    {"upper_case_word.xml",
     {"upper_case_word.xml:13: pack 0 world 0 level 1: target \"Spot\" is not lower case a-z",
      "upper_case_word.xml:14: pack 0 world 0 level 1: extra word missing: spot"}},
    {"space_in_list.xml",
     {"space_in_list.xml:14: pack 0 world 0 level 1: extra \" tops\" contains whitespace",
      "space_in_list.xml:14: pack 0 world 0 level 1: extra word missing: tops"}},
    {"unformable_word.xml",
     {"unformable_word.xml:14: pack 0 world 0 level 1: extra \"rate\" cannot be formed from the offered "
      "letters"}},
    {"tier60_target.xml",
     {"tier60_target.xml:22: pack 0 world 1 level 0: target \"tar\" is tier 60; targets stay within tier "
      "35"}},
    {"early_tier35_target.xml",
     {"early_tier35_target.xml:13: pack 0 world 0 level 1: target \"pots\" is tier 35; the first 100 levels "
      "take "
      "only tiers 10 and 20"}},
    {"tier70_extra.xml",
     {"tier70_extra.xml:23: pack 0 world 1 level 0: extra \"era\" is tier 70; extras stay within tier 60"}},
    {"extra_is_target.xml",
     {"extra_is_target.xml:14: pack 0 world 0 level 1: extra \"stop\" is also a target"}},
    {"duplicate_letters.xml",
     {"duplicate_letters.xml:17: pack 0 world 0 level 2: offers the same letters as pack 0 world 0 level 1"}},
    {"blocked_word.xml", {"blocked_word.xml:14: pack 0 world 0 level 1: extra \"sot\" is on the block list"}},
    {"excluded_words.xml",
     {"excluded_words.xml:14: pack 0 world 0 level 1: extra \"ops\" is listed as an abbreviation",
      "excluded_words.xml:14: pack 0 world 0 level 1: extra \"sop\" is listed as a proper name"}},
    {"missing_extra.xml", {"missing_extra.xml:14: pack 0 world 0 level 1: extra word missing: opts"}},
    {"no_full_word.xml",
     {"no_full_word.xml:11: pack 0 world 0 level 1: no target uses all 4 offered letters"}},
    {"missing_element.xml",
     {"missing_element.xml:5: pack 0 world 0 level 0: missing <solved_words> element"}},
    {"malformed.xml", {"malformed.xml:7: XML error: Start-end tags mismatch"}},
    {"truncated.xml",
     {"truncated.xml:13: XML error: Start-end tags mismatch at the end of the file; is it truncated?"}},
    {"character_reference.xml",
     {"character_reference.xml:13: pack 0 world 0 level 1: <words> holds a character reference or entity; "
      "lists "
      "are plain text"}},
    {"markup_in_list.xml",
     {"markup_in_list.xml:14: pack 0 world 0 level 1: <additional_words> holds markup <b>; lists are plain "
      "text"}},
    {"ordinary_additional_letters.xml",
     {"ordinary_additional_letters.xml:13: pack 0 world 0 level 1: an ordinary level has additional "
      "letters"}},
    {"maxletters_mismatch.xml",
     {"maxletters_mismatch.xml:4: pack 0 world 0: maxletters is 5 but its largest level offers 4 letters"}},
    {"gentle_start.xml",
     {"gentle_start.xml:5: pack 0 world 0 level 0: warning: first level offers 4 letters and 3 targets; a "
      "gentle "
      "start has 3 and 3"}},
    {"root_not_xml.xml", {"root_not_xml.xml:2: root element is <catalogue>, expected <xml>"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FixtureCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.fixture;
}

class FixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, ReportsExactlyTheFaultPutIn) {
    const FixtureCase& c = GetParam();
    EXPECT_EQ(checkLines(fixtureWords(), c.fixture, readFixture(c.fixture)), c.expected);
}

// GoogleTest rejects a test name with a dot in it and advises against underscores, so
// missing_bonus.xml becomes missingbonus. Two fixtures must not shorten to the same name.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, ::testing::ValuesIn(kFixtureCases), [](const auto& info) {
    std::string name = info.param.fixture;
    name = name.substr(0, name.find('.'));
    std::erase_if(name, [](char c) { return c == '_'; });
    return name;
});

// Structure faults that need no words: the catalogue is given inline.
struct InlineCase {
    const char* name;
    // A std::string rather than a C string because BinaryJunk begins with a zero byte; its
    // explicit length of 9 keeps the bytes after that zero.
    std::string xml;
    Lines expected;
};

// First part of an ordinary level that offers o, p and t. A case puts its own words element
// between this and kLevel0Rest; with top, pot and opt in it the level has no faults, as
// SecondListIsIgnored shows.
const std::string kLevel0 = "<level bonus=\"no\"><letters>o,p,t</letters>";
// Both lists are present though empty, because a missing solved_words element is a fault in
// itself.
const std::string kLevel0Rest = "<additional_words></additional_words><solved_words></solved_words></level>";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

Lines numbered(const std::string& prefix, const std::string& suffix, int n) {
    Lines out;
    for (int i = 0; i < n; ++i)
        out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

// A function, because the last two cases compute their expected lines. When a list holds a CDATA
// section or a comment, that fault stands alone and nothing is said about the list's words.
// SecondListIsIgnored expects no lines although its second list holds Junk, whose capital letter
// would be a fault in a list that counts.
std::vector<InlineCase> inlineCases() {
    std::vector<InlineCase> cases = {
        {"BinaryJunk",
         std::string("\x00\x01\xffjunk<<", 9),
         {"x.xml:1: XML error: No document element found"}},
        {"EmptyFile", "", {"x.xml:1: XML error: No document element found"}},
        {"SecondRoot",
         "<xml/>\n<xml/>",
         {"x.xml:2: second root element <xml>", "x.xml:1: no <category> packs"}},
        {"PackWithoutWorlds", "<xml><category name=\"p\"/></xml>", {"x.xml:1: pack 0: pack has no worlds"}},
        {"BareWorld",
         "<xml><category>\n<world/></category></xml>",
         {"x.xml:1: pack 0: pack has no name attribute",
          "x.xml:2: pack 0 world 0: world has no title attribute",
          "x.xml:2: pack 0 world 0: world has no maxletters attribute",
          "x.xml:2: pack 0 world 0: world has no levels"}},
        {"MaxlettersNotANumber",
         "<xml><category name=\"p\"><world title=\"w\" maxletters=\"3x\"><?pi x?></world></category></xml>",
         {"x.xml:1: pack 0 world 0: maxletters \"3x\" is not an integer",
          "x.xml:1: pack 0 world 0 level 0: a processing instruction between levels; the game would count it "
          "as a "
          "level"}},
        {"TextBetweenWorlds",
         "<xml><category name=\"p\">oops<world title=\"w\" maxletters=\"3\">" + kLevel0 +
             "<words>top,pot,opt</words>" + kLevel0Rest + "</world></category></xml>",
         {"x.xml:1: pack 0 world 0: text \"oops\" between worlds; the game would count it as a world"}},
        {"CdataInList",
         "<xml><category name=\"p\"><world title=\"w\" maxletters=\"3\">" + kLevel0 +
             "<words><![CDATA[top]]>,pot,opt</words>" + kLevel0Rest + "</world></category></xml>",
         {"x.xml:1: pack 0 world 0 level 0: <words> holds a CDATA section; lists are plain text"}},
        {"CommentInList",
         "<xml><category name=\"p\"><world title=\"w\" maxletters=\"3\">" + kLevel0 +
             "<words>top,pot<!--x-->,opt</words>" + kLevel0Rest + "</world></category></xml>",
         {"x.xml:1: pack 0 world 0 level 0: <words> holds a comment; lists are plain text"}},
        {"SecondListIsIgnored",
         "<xml><category name=\"p\"><world title=\"w\" maxletters=\"3\">" + kLevel0 +
             "<words>top,pot,opt</words><words>Junk</words>" + kLevel0Rest + "</world></category></xml>",
         {}},
    };
    // Counted over every pack and world, the limits fault once at the first one too many.
    Lines packs = numbered("x.xml:1: pack ", ": pack has no worlds", 8);
    // Pack 7 is the eighth. Its limit line comes before its own line about having no worlds, so it
    // goes in at index 7, after the lines of packs 0 to 6, and the list grows from 8 lines to 9.
    packs.insert(packs.begin() + 7, "x.xml:1: pack 7: more than 7 packs");
    cases.push_back({"EightPacks", "<xml>" + repeat("<category name=\"p\"/>", 8) + "</xml>", packs});
    Lines worlds = numbered("x.xml:1: pack 0 world ", ": world has no levels", 6);
    // World 5 is the sixth and the first one over the limit; as with the packs, the limit is
    // reported before the world's own fault.
    worlds.insert(worlds.begin() + 5, "x.xml:1: pack 0 world 5: more than 5 worlds in one pack");
    cases.push_back({"SixWorlds",
                     "<xml><category name=\"p\">" + repeat("<world title=\"w\" maxletters=\"3\"/>", 6) +
                         "</category></xml>",
                     worlds});
    return cases;
}

void PrintTo(const InlineCase& c, std::ostream* os) {
    *os << c.name;
}

class InlineTest : public ::testing::TestWithParam<InlineCase> {};

// Warnings are left out, so a case lists faults alone and its levels need not have the shape of a
// gentle first level.
TEST_P(InlineTest, ReportsStructureFaults) {
    EXPECT_EQ(checkLines(fixtureWords(), "x.xml", GetParam().xml, false), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Structure, InlineTest, ::testing::ValuesIn(inlineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Grid rules need long words and many of them; made-up words keep the levels short.
struct GridCase {
    const char* name;
    // Written into the world's maxletters. It should equal the number of letters the level offers,
    // bonus letters included, or a maxletters fault joins the expected lines:
    // BonusRowsShareTheGrid offers 6 plus 1 and says 7.
    int maxLetters;
    std::string level;
    Lines expected;
};

// The tiers sit on either side of the limits. Words at tier 10 pass in each list, while adf at
// tier 40 is within the 60 allowed to extras but over the 35 allowed to solved words, so
// SolvedWordTier faults it and other cases can list it as an extra.
const WordLists& gridWords() {
    static const WordLists words = [] {
        WordLists lists;
        for (const char* w : {"abc", "abd", "abe", "abf", "abg", "abh", "acd", "ace", "acf", "acg", "ach",
                              "ade", "afg", "aeg", "abcd", "abcdefg", "abcdefgh"})
            lists.addWord(w, 10);
        lists.addWord("adf", 40);
        return lists;
    }();
    return words;
}

// Writes the lists as given, without escaping them. A null extraLetters leaves the
// additional_letters element out, which is not the same as an empty one; the other arguments must
// not be null, as they are joined to a std::string.
std::string level(const char* bonus, const char* letters, const char* extraLetters, const char* words,
                  const char* extras, const char* solved) {
    std::string xml = std::string("<level bonus=\"") + bonus + "\"><letters>" + letters + "</letters>";
    if (extraLetters) xml += std::string("<additional_letters>") + extraLetters + "</additional_letters>";
    return xml + "<words>" + words + "</words><additional_words>" + extras +
           "</additional_words><solved_words>" + solved + "</solved_words></level>";
}

// This and kAtoF must stay above kGridCases: that table is filled at start-up from them, and such
// objects in one source file are initialised in the order they are defined.
const std::string kAtoH = "a,b,c,d,e,f,g,h";
const std::string kAtoF = "a,b,c,d,e,f";

// A formable word that no list holds is a fault, so rows that test another rule spread the
// formable words over their lists: OneColumnTakesEight lists all 18 words of gridWords(), 3 as
// targets and 15 as extras. TwoColumnsTakeSeven moves abe to the targets, and with that fourth
// target the 8-letter word no longer fits. BonusRowsShareTheGrid has 10 targets and 3 solved
// words, 13 rows against 12. EmptyWords expects a single line although abc and abcd are in no
// list.
const GridCase kGridCases[] = {
    {"OneColumnTakesEight",
     8,
     level("no", kAtoH.c_str(), nullptr, "abcdefgh,abc,abd",
           "abe,abf,abg,abh,acd,ace,acf,acg,ach,ade,afg,aeg,abcd,abcdefg,adf", ""),
     {}},
    {"TwoColumnsTakeSeven",
     8,
     level("no", kAtoH.c_str(), nullptr, "abcdefgh,abc,abd,abe",
           "abf,abg,abh,acd,ace,acf,acg,ach,ade,afg,aeg,abcd,abcdefg,adf", ""),
     {"g:1: pack 0 world 0 level 0: target \"abcdefgh\" has 8 letters; a two-column grid takes at most 7"}},
    {"ThirteenTargets",
     8,
     level("no", kAtoH.c_str(), nullptr, "abcdefgh,abc,abd,abe,abf,abg,abh,acd,ace,acf,acg,ach,ade",
           "afg,aeg,abcd,abcdefg,adf", ""),
     {"g:1: pack 0 world 0 level 0: 13 targets; the grid holds at most 12",
      "g:1: pack 0 world 0 level 0: target \"abcdefgh\" has 8 letters; a two-column grid takes at most 7"}},
    {"BonusRowsShareTheGrid",
     7,
     level("yes", kAtoF.c_str(), "g", "abcdefg,abc,abd,abe,abf,abg,acd,ace,acf,acg", "adf,abcd",
           "ade,afg,aeg"),
     {"g:1: pack 0 world 0 level 0: 10 targets and 3 solved words; the grid holds at most 12 rows"}},
    {"SolvedWordTier",
     7,
     level("yes", kAtoF.c_str(), "g", "abcdefg,abc", "abd,abe,abf,abg,acd,ace,acf,acg,ade,afg,aeg,abcd",
           "adf"),
     {"g:1: pack 0 world 0 level 0: solved word \"adf\" is tier 40; solved words stay within tier 35"}},
    {"BonusLetterUnused",
     4,
     level("yes", "a,b,c", "d", "abc", "abd,acd,abcd", ""),
     {"g:1: pack 0 world 0 level 0: no target uses all 4 offered letters",
      "g:1: pack 0 world 0 level 0: no target needs the additional letters"}},
    {"BonusWithoutLetters",
     4,
     level("yes", "a,b,c,d", nullptr, "abcd", "abc,abd,acd", ""),
     {"g:1: pack 0 world 0 level 0: missing <additional_letters> element"}},
    {"TargetTwice",
     4,
     level("no", "a,b,c,d", nullptr, "abcd,abc,abc", "abd,acd", ""),
     {"g:1: pack 0 world 0 level 0: target \"abc\" is listed twice"}},
    {"OrdinarySolvedWords",
     4,
     level("no", "a,b,c,d", nullptr, "abcd,abc,abd", "acd", "abc"),
     {"g:1: pack 0 world 0 level 0: an ordinary level has solved words"}},
    {"EmptyTarget",
     4,
     level("no", "a,b,c,d", nullptr, "abcd,,abc", "abd,acd", ""),
     {"g:1: pack 0 world 0 level 0: <words> has an empty item"}},
    {"EmptyWords",
     4,
     level("no", "a,b,c,d", nullptr, "", "abd,acd", ""),
     {"g:1: pack 0 world 0 level 0: <words> is empty"}},
    {"TwoLetterItem",
     4,
     level("no", "a,b,c,d,ab", nullptr, "abcd,abc", "abd,acd", ""),
     {"g:1: pack 0 world 0 level 0: <letters> item \"ab\" is not one lower-case letter a-z"}},
    {"ShortExtra",
     4,
     level("no", "a,b,c,d", nullptr, "abcd,abc", "abd,acd,ab", ""),
     {"g:1: pack 0 world 0 level 0: extra \"ab\" is shorter than 3 letters"}},
    {"UnknownExtra",
     4,
     level("no", "a,b,c,d", nullptr, "abcd,abc", "abd,acd,dab", ""),
     {"g:1: pack 0 world 0 level 0: extra \"dab\" is not in the SCOWL word lists"}},
    {"TrailingComma",
     4,
     level("no", "a,b,c,d", nullptr, "abcd,abc", "abd,acd,", ""),
     {"g:1: pack 0 world 0 level 0: <additional_words> has an empty item"}},
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class GridTest : public ::testing::TestWithParam<GridCase> {};

// The level is wrapped in one pack and one world without a newline, which is why the expected
// lines share the address g:1: pack 0 world 0 level 0.
TEST_P(GridTest, AppliesTheGridRules) {
    const GridCase& c = GetParam();
    std::string xml = "<xml><category name=\"p\"><world title=\"w\" maxletters=\"" +
                      std::to_string(c.maxLetters) + "\">" + c.level + "</world></category></xml>";
    EXPECT_EQ(checkLines(gridWords(), "g", xml, false), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridTest, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Finishing at all is part of the test, as 100001 letters have far too many combinations to try
// one by one. The expected line is searched for among the others because the level breaks further
// limits, such as the size of the circle.
TEST(CatalogueCheckerLimits, HugeLetterListIsReportedNotEnumerated) {
    std::string letters = "a";
    for (int i = 0; i < 100000; ++i)
        letters += ",a";
    std::string xml = "<xml><category name=\"p\"><world title=\"w\" maxletters=\"100001\">" +
                      level("no", letters.c_str(), nullptr, "abc", "", "") + "</world></category></xml>";
    Lines lines = checkLines(gridWords(), "g", xml, false);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "g:1: pack 0 world 0 level 0: no target uses all 100001 offered letters"),
              lines.end());
}

TEST(CatalogueCheckerLimits, TheCircleHoldsWhatTheGameLaysOut) {
    // The game refuses a level by the same limit (LevelFaults), bonus letters included.
    struct Case {
        const char* bonus;
        const char* letters;
        const char* extraLetters;
        bool refused;
    };
    // Letters and bonus letters count together: 10 pass, 11 are refused, and 9 with 2 bonus
    // letters are refused as well.
    const Case cases[] = {
        {"no", "a,b,c,d,e,f,g,h,i,j", nullptr, false},
        {"no", "a,b,c,d,e,f,g,h,i,j,k", nullptr, true},
        {"yes", "a,b,c,d,e,f,g,h,i", "j,k", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        std::string xml = "<xml><category name=\"p\"><world title=\"w\" maxletters=\"11\">" +
                          level(c.bonus, c.letters, c.extraLetters, "abc", "", "") +
                          "</world></category></xml>";
        Lines lines = checkLines(gridWords(), "g", xml, false);
        // Looks for the fixed part of the message, because these levels draw other faults too: abc
        // does not use all the letters offered.
        const bool found = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                               return l.find("letters; the circle holds at most 10") != std::string::npos;
                           }) != lines.end();
        EXPECT_EQ(found, c.refused);
    }
}

TEST(CatalogueCheckerLimits, OnlyTheFirstHundredLevelsAreHeldToTheCommonestWords) {
    // 101 one-word levels, each on its own three letters; the last two use a tier-35 word.
    WordLists words;
    std::string levels;
    int made = 0;
    // The letters of a level rise from a to b to c, so no two levels offer the same set and each
    // level's word is the one word its letters can form. That keeps duplicate-letter and
    // missing-extra faults out of the result. The count is tested in each loop because ending an
    // inner loop does not end the outer ones.
    for (char a = 'a'; a <= 'z' && made < 101; ++a)
        for (char b = a + 1; b <= 'z' && made < 101; ++b)
            for (char c = b + 1; c <= 'z' && made < 101; ++c, ++made) {
                std::string word{a, b, c};
                // Levels 99 and 100 get tier 35. Level 99 is the hundredth and faults; level 100
                // is the hundred and first, where tier 35 is allowed.
                words.addWord(word, made >= 99 ? 35 : 10);
                std::string letters{a, ',', b, ',', c};
                levels += level("no", letters.c_str(), nullptr, word.c_str(), "", "");
            }
    std::string xml = "<xml><category name=\"p\"><world title=\"w\" maxletters=\"3\">" + levels +
                      "</world></category></xml>";
    // Words starting with ab, ac, ad and ae number 24, 23, 22 and 21 and fill levels 0 to 89; afg
    // to afo take 90 to 98, which leaves afp for level 99.
    EXPECT_EQ(
        checkLines(words, "g", xml, false),
        Lines{"g:1: pack 0 world 0 level 99: target \"afp\" is tier 35; the first 100 levels take only tiers "
              "10 and 20"});
}

// With markup nested 100000 deep, code that called itself once per nested element could exhaust
// the stack. One line is expected for the whole list, and none for the words missing from it.
TEST(CatalogueCheckerLimits, DeepMarkupInAListIsOneFault) {
    std::string nested = repeat("<b>", 100000) + repeat("</b>", 100000);
    std::string xml = "<xml><category name=\"p\"><world title=\"w\" maxletters=\"3\">" + kLevel0 + "<words>" +
                      nested + "</words>" + kLevel0Rest + "</world></category></xml>";
    EXPECT_EQ(checkLines(fixtureWords(), "x.xml", xml, false),
              Lines{"x.xml:1: pack 0 world 0 level 0: <words> holds markup <b>; lists are plain text"});
}

// A control byte and a byte outside ASCII must come out as a backslash, an x and two hex digits,
// which keeps the message plain text. The doubled backslashes in the expected string are single
// ones in the output.
TEST(CatalogueCheckerLimits, JunkInMessagesIsEscaped) {
    std::string xml = "<xml><category name=\"p\"><world title=\"w\" maxletters=\"3\">" + kLevel0 +
                      "<words>top,pot,opt,t\x01\xc3p</words>" + kLevel0Rest + "</world></category></xml>";
    Lines lines = checkLines(fixtureWords(), "x.xml", xml, false);
    // Ends the test when nothing was reported, since reading lines[0] of an empty vector is
    // undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "x.xml:1: pack 0 world 0 level 0: target \"t\\x01\\xc3p\" is not lower case a-z");
}

} // namespace
} // namespace wn::contentcheck::test
