// The economy file: the shipped numbers, and every kind of broken entry
// falling back to its built-in value with a line naming the file and entry.
#include "game/core/Economy.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Economy::load reads a file and Economy::parse takes JSON text plus the name to use in messages;
// both give back a usable Economy whatever the input. An entry that is missing or wrong leaves the
// built-in value in place and is reported in the log, so the tests pair value checks with a log
// capture opened before the call. They cover the shipped file, the daily reward lookup,
// overriding, the kinds of broken entry, and how many lines the faults produce.
TEST(EconomyTest, TheShippedFileHoldsTheGamesNumbers) {
    wn::log::Capture cap;
    Economy e = Economy::load(std::string(WORDNEST_SOURCE_DIR) + "/content/economy.json");
    // The values alone could not prove that the file was read, because several equal the built-in
    // ones. The silent log does, since an unreadable file, a missing entry or a wrong one would
    // each produce a line naming the file.
    EXPECT_FALSE(cap.contains("economy.json")) << "the shipped file reads without a warning";
    EXPECT_EQ(e.levelRewardCoins, 15);
    EXPECT_EQ(e.levelRewardKeys, 1);
    EXPECT_EQ(e.firstStartCoins, 100);
    EXPECT_EQ(e.firstStartKeys, 3);
    EXPECT_EQ(e.rateRewardCoins, 200);
    EXPECT_EQ(e.packAmounts, (std::array<std::int32_t, 3>{3, 10, 25}));
    EXPECT_EQ(e.hintPrices, (std::array<std::int32_t, 3>{200, 300, 400}));
    EXPECT_EQ(e.letterPickPrices, (std::array<std::int32_t, 3>{250, 400, 500}));
    EXPECT_EQ(e.magicButtonBelowCoins, 100);
    EXPECT_EQ(e.jarFirstRequired, 4);
    EXPECT_EQ(e.jarRequiredStep, 2);
    EXPECT_EQ(e.jarFirstCoins, 5);
    EXPECT_EQ(e.jarCoinsStep, 5);
    EXPECT_EQ(e.bonusLetterCoins, 1);
    EXPECT_EQ(e.dailyRewards, (std::array<std::int32_t, 5>{20, 40, 60, 80, 100}));
    EXPECT_EQ(e.locationPrice, 1000);
    EXPECT_EQ(e.coinVideoReward, 5);
    EXPECT_EQ(e.keyPriceCoins, 150);
}

TEST(EconomyTest, DailyRewardDaysOutsideTheCyclePayNothing) {
    Economy e;
    // Days count from 1, so day 3 pays the third entry, 60. Day 0, negative days and day 6 pay
    // nothing; the lookup does not wrap round to the first day.
    const std::pair<int, std::int32_t> days[] = {{-1, 0}, {0, 0}, {1, 20}, {3, 60}, {5, 100}, {6, 0}};
    for (auto [day, coins] : days)
        EXPECT_EQ(e.dailyRewardFor(day), coins) << "day " << day;
}

TEST(EconomyTest, AValueInTheFileReplacesItsBuiltInOne) {
    Economy e = Economy::parse(R"({"levelReward": {"coins": 20, "keys": 2},
                                   "aids": {"hintPrices": [1, 2, 3]}})",
                               "test.json");
    // 20 and 2 differ from the built-in 15 and 1, so these checks pass only if the values came
    // from the text.
    EXPECT_EQ(e.levelRewardCoins, 20);
    EXPECT_EQ(e.levelRewardKeys, 2);
    EXPECT_EQ(e.hintPrices, (std::array<std::int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(e.rateRewardCoins, Economy{}.rateRewardCoins); // not in the file
}

TEST(EconomyTest, BrokenEntriesKeepTheirBuiltInValueAndSaySo) {
    struct Case {
        const char* json;
        // Matched as part of the log, not as the whole line. That is why some rows give only the
        // beginning of a message, and why the empty object appears twice, once for the start of
        // its line and once for the end.
        const char* logged;
    };
    // Numbers are not repaired: 2.5 is not rounded, "15" in quotes is not converted, and
    // 99999999999 is too large for the 32-bit fields. Arrays must have the exact length and are
    // replaced as a whole, so [1, -2, 3] falls back to 200, 300, 400 and its two good elements are
    // dropped. An array at the top level and text that ends early get the same "not a JSON object"
    // line.
    const Case cases[] = {
        {R"({"levelReward": {"coins": -5}})",
         "test.json: /levelReward/coins must be a whole number >= 0, not -5; using the built-in 15"},
        {R"({"levelReward": {"coins": 2.5}})", "test.json: /levelReward/coins must be a whole number >= 0"},
        {R"({"levelReward": {"coins": "15"}})", "test.json: /levelReward/coins must be a whole number >= 0"},
        {R"({"levelReward": {"coins": 99999999999}})",
         "test.json: /levelReward/coins must be a whole number"},
        {R"({"aids": {"hintPrices": [1, 2]}})", "test.json: /aids/hintPrices must be three whole numbers"},
        {R"({"aids": {"hintPrices": [1, -2, 3]}})",
         "test.json: /aids/hintPrices must be three whole numbers"},
        {R"({"home": {"dailyRewards": [20, 40, 60, 80]}})",
         "test.json: /home/dailyRewards must be five whole numbers"},
        {R"({"home": {"dailyRewards": [20, 40, "60", 80, 100]}})",
         "test.json: /home/dailyRewards must be five whole numbers >= 0, not [20,40,\"60\",80,100]; "
         "using the built-in [20,40,60,80,100]"},
        {R"({"home": {"locationPrice": -1}})", "test.json: /home/locationPrice must be a whole number >= 0"},
        {R"({"shop": {"coinVideoReward": 5.5}})",
         "test.json: /shop/coinVideoReward must be a whole number >= 0"},
        {R"({})", "test.json: 18 of 18 entries missing (/levelReward/coins, /levelReward/keys"},
        {R"({})", "/shop/keyPrice); using the built-in values for them"},
        {R"([1, 2])", "test.json: not a JSON object"},
        {R"({"levelReward": )", "test.json: not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        wn::log::Capture cap;
        Economy e = Economy::parse(c.json, "test.json");
        EXPECT_TRUE(cap.contains(c.logged));
        // The same five values are checked after every row, whichever entry was broken, so a fault
        // in one must not disturb the others.
        EXPECT_EQ(e.levelRewardCoins, 15);
        EXPECT_EQ(e.hintPrices, (std::array<std::int32_t, 3>{200, 300, 400}));
        EXPECT_EQ(e.dailyRewards, (std::array<std::int32_t, 5>{20, 40, 60, 80, 100}));
        EXPECT_EQ(e.locationPrice, 1000);
        EXPECT_EQ(e.coinVideoReward, 5);
    }
    // Opened after the loop, whose own captures have ended by now, so it holds only the lines of
    // the load below.
    wn::log::Capture cap;
    // A file that cannot be opened is reported under its full path. The returned object is ignored
    // here, as only the message matters.
    Economy::load("/nonexistent/economy.json");
    EXPECT_TRUE(cap.contains("/nonexistent/economy.json: cannot be read"));
}

// One line per fault: an empty file is one fault (what is missing), each
// wrong entry is another, and the line count stays that small.
TEST(EconomyTest, EachFaultIsOneLine) {
    struct Case {
        const char* json;
        // The number of wrong entries plus one line that lists what is missing. In the last row
        // coins, keys and hintPrices are wrong, which makes three, and the absent entries add the
        // fourth.
        int lines;
    };
    const Case cases[] = {
        {R"({})", 1},
        {R"({"levelReward": {"coins": "15"}})", 2},
        {R"({"levelReward": {"coins": "15", "keys": -1}, "aids": {"hintPrices": 3}})", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        wn::log::Capture cap;
        Economy::parse(c.json, "test.json");
        // Counting line ends gives the total, and counting the name prefix gives the lines that
        // identify the file. Requiring the same number for both means no extra line slips in
        // without the prefix.
        EXPECT_EQ(cap.count("\n"), c.lines) << cap.all();
        EXPECT_EQ(cap.count("test.json: "), c.lines) << cap.all();
    }
}

} // namespace
