/*
 * Checks at which level ends the rate prompt opens and what the counter holds afterwards. Each
 * table row prepares an in-memory store, LevelEndRateCheck::run is called once per level end, and
 * the ends where it returned true are compared with the expected schedule. The state that links
 * one call to the next is ratedCounter in the store. A separate test follows that counter through
 * the first ten level ends.
 */
#include "game/engagement/LevelEndRateCheck.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/core/SharedPreferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using SP = SharedPreferences;

struct RateCase {
    // Also becomes part of the GoogleTest name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(wn::PreferenceStore&)> setup;
    int levelEnds;
    std::vector<int> promptsAt;           // 1-based level ends that open the prompt
    std::optional<int> finalRatedCounter; // nullopt: the key is never written
};

// Stores the exact text that permits asking; the rows with "yes", "NO" or no value leave the
// counter untouched.
void yes(wn::PreferenceStore& p) {
    p.setString(SP::canRate, "YES");
}

// The counter is compared before it is raised. With the default threshold of 10, ends 1 to 10
// count up to 10, end 11 prompts and restarts at 1, and end 21 finds 10 again.
const RateCase kCases[] = {
    {"DefaultThresholdFirstPromptsAtTheEleventh", yes, 21, {11, 21}, 1},
    {"ExplicitThresholdOfTen",
     [](wn::PreferenceStore& p) {
         yes(p);
         p.setInt(SP::rateCounter, 10);
     },
     12,
     {11},
     2},
    {"AtTheThresholdItOpensAndRestarts",
     [](wn::PreferenceStore& p) {
         yes(p);
         p.setInt(SP::ratedCounter, 10);
     },
     1,
     {1},
     1},
    {"ThresholdThreeOnAFreshStore",
     [](wn::PreferenceStore& p) {
         yes(p);
         // Ends 1 to 3 count to 3, end 4 prompts and restarts at 1, ends 5 and 6 reach 3, end 7
         // prompts, and end 8 leaves 2.
         p.setInt(SP::rateCounter, 3);
     },
     8,
     {4, 7},
     2},
    {"ThresholdZeroNeverPrompts",
     [](wn::PreferenceStore& p) {
         yes(p);
         // Zero switches the prompt off instead of making it due each time, while counting goes on
         // to 30.
         p.setInt(SP::rateCounter, 0);
     },
     30,
     {},
     30},
    {"RatedPlayerIsNeverAskedAndCountingGoesOn",
     [](wn::PreferenceStore& p) {
         yes(p);
         p.setString(SP::rateUs, "true");
         // Already at the threshold, so only the rated flag holds the prompt back; three more ends
         // give 13.
         p.setInt(SP::ratedCounter, 10);
     },
     3,
     {},
     13},
    {"RateUsOtherThanTrueStillAsks",
     [](wn::PreferenceStore& p) {
         yes(p);
         p.setString(SP::rateUs, "True");
         p.setInt(SP::ratedCounter, 10);
     },
     1,
     {1},
     1},
    {"LowerCaseYesIsNotAllowed",
     [](wn::PreferenceStore& p) { p.setString(SP::canRate, "yes"); },
     25,
     {},
     std::nullopt},
    {"RemoteDefaultNoLeavesCountersAlone",
     [](wn::PreferenceStore& p) {
         p.setString(SP::canRate, "NO");
         p.setInt(SP::ratedCounter, 10);
     },
     5,
     {},
     10},
    {"AbsentCanRateLeavesCountersAlone", [](wn::PreferenceStore&) {}, 25, {}, std::nullopt},
};

class LevelEndRateCheckTest : public ::testing::TestWithParam<RateCase> {};

INSTANTIATE_TEST_SUITE_P(Schedules, LevelEndRateCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LevelEndRateCheckTest, PromptsOnItsScheduleAndCounts) {
    const RateCase& c = GetParam();
    wn::MemoryPreferenceStore prefs;
    c.setup(prefs);
    std::vector<int> prompts;
    for (int end = 1; end <= c.levelEnds; ++end)
        if (LevelEndRateCheck::run(prefs)) prompts.push_back(end);
    EXPECT_EQ(prompts, c.promptsAt);
    if (c.finalRatedCounter) {
        // The fallback of -1 cannot be mistaken for a real count if the key is missing.
        EXPECT_EQ(prefs.getInt(SP::ratedCounter, -1), *c.finalRatedCounter);
    } else {
        EXPECT_FALSE(prefs.hasKey(SP::ratedCounter));
    }
}

TEST(LevelEndRateCheckCounting, FreshStoreCountsOneToTen) {
    wn::MemoryPreferenceStore prefs;
    prefs.setString(SP::canRate, "YES");
    for (int end = 1; end <= 10; ++end) {
        EXPECT_FALSE(LevelEndRateCheck::run(prefs));
        EXPECT_EQ(prefs.getInt(SP::ratedCounter), end);
    }
}

} // namespace
