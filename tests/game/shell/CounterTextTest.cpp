// How counters write numbers: digits grouped in threes from the right.
#include "game/shell/CounterText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(CounterText, GroupsDigitsInThreesFromTheRight) {
    struct Case {
        std::int64_t n;
        const char* shown;
    };
    // The cases sit on the edges: 999 is the last number without a comma, 1000 the first with one.
    // The lowest 64-bit value has no positive counterpart, so a plain negation before grouping
    // would overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {99999, "99,999"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {std::numeric_limits<std::int32_t>::max(), "2,147,483,647"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CounterText::grouped(c.n), c.shown) << c.n;
}
