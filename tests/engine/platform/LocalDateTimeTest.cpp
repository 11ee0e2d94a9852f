/*
 * Checks the date-time value type through its public calls: building from parts, formatting,
 * strict parsing, day counting and ordering. Most inputs go through the helper at(), which records
 * a test failure if a date is refused, while refused dates call make or parse directly and look
 * for an empty optional. The tables hold text and numbers fixed by the calendar, so no test
 * depends on the current time.
 */
#include "engine/platform/LocalDateTime.h"

#include <gtest/gtest.h>

namespace wn {
namespace {

// Builds a time that the test expects to be valid. A refused date is reported here with its parts,
// and the default value returned instead lets the rest of the table run, since EXPECT does not
// stop the test.
LocalDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    auto t = LocalDateTime::make(y, mo, d, h, mi, s);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
    return t.value_or(LocalDateTime{});
}

TEST(LocalDateTime, FormatsAndParsesTheSameText) {
    struct Case {
        LocalDateTime time;
        const char* text;
        int weekday; // 0 = Sunday
    };
    const Case cases[] = {
        {at(2026, 12, 23, 4, 28, 55), "2026-12-23 04:28:55", 3},
        {at(1970, 1, 1), "1970-01-01 00:00:00", 4},
        {at(2000, 1, 1, 12, 0, 0), "2000-01-01 12:00:00", 6},
        {at(2024, 2, 29, 23, 59, 59), "2024-02-29 23:59:59", 4},
        {at(1, 1, 1), "0001-01-01 00:00:00", 1},
        {at(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.time.format(), c.text);
        EXPECT_EQ(c.time.weekday, c.weekday);
        auto parsed = LocalDateTime::parse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.time);
        // The weekday is not part of the text, so parse has to work it out from the date. It is
        // compared on its own so that the check does not rest on what operator== covers.
        EXPECT_EQ(parsed->weekday, c.weekday);
        EXPECT_EQ(parsed->format(), c.text);
    }
}

TEST(LocalDateTime, ParseRefusesAnythingElse) {
    // Each entry breaks one rule: the fixed layout with no extra or missing characters, digits
    // only, or a field within its range.
    const char* bad[] = {
        "",
        "2026-12-23",
        "2026-12-23T04:28:55",
        " 2026-12-23 04:28:55",
        "2026-12-23 04:28:55 ",
        "2026-1-23 04:28:55",
        "+026-12-23 04:28:55",
        "2026-12-23 04:28:5x",
        "0000-01-01 00:00:00",
        "2026-13-01 00:00:00",
        "2026-00-10 00:00:00",
        "2026-04-31 00:00:00",
        "2026-02-29 00:00:00", // not a leap year
        "2100-02-29 00:00:00", // centuries are not, unless divisible by 400
        "2026-12-23 24:00:00",
        "2026-12-23 04:60:00",
        "2026-12-23 04:28:60",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LocalDateTime::parse(text).has_value());
    }
    // The counterpart of the 2100 entry above: 2000 divides by 400, so it does have a 29 February.
    EXPECT_TRUE(LocalDateTime::parse("2000-02-29 00:00:00").has_value());
}

TEST(LocalDateTime, DaysBetweenCountsCalendarDays) {
    struct Case {
        const char* name;
        LocalDateTime from, to;
        int days;
    };
    // The count comes from the dates and ignores the hours: one minute across midnight gives 1,
    // almost 24 hours within one day gives 0. From 28 February to 1 March 2024 passes the 29th,
    // hence 2, and a from later than to gives a negative count.
    const Case cases[] = {
        {"same day, morning to night", at(2026, 5, 4, 0, 0, 1), at(2026, 5, 4, 23, 59, 59), 0},
        {"a minute across midnight", at(2026, 5, 4, 23, 59, 0), at(2026, 5, 5, 0, 0, 0), 1},
        {"across a month end", at(2026, 4, 30, 22, 0), at(2026, 5, 1, 8, 0), 1},
        {"across a year end", at(2026, 12, 31, 23, 59, 59), at(2027, 1, 1, 0, 0, 1), 1},
        {"February of a leap year", at(2024, 2, 28), at(2024, 3, 1), 2},
        {"February of a common year", at(2026, 2, 28), at(2026, 3, 1), 1},
        {"2100 is not a leap year", at(2100, 2, 28), at(2100, 3, 1), 1},
        {"2000 is", at(2000, 2, 28), at(2000, 3, 1), 2},
        {"a whole leap year", at(2024, 1, 1), at(2025, 1, 1), 366},
        {"backwards", at(2027, 1, 1), at(2026, 12, 25), -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalDateTime::daysBetween(c.from, c.to), c.days);
    }
}

TEST(LocalDateTime, OrdersByDateThenTime) {
    // The later date has the smaller month, day and hour here, so the year must be compared first.
    EXPECT_LT(at(2026, 12, 31, 23, 59, 59), at(2027, 1, 1));
    EXPECT_LT(at(2026, 3, 9, 10, 0, 0), at(2026, 3, 9, 10, 0, 1));
    EXPECT_GT(at(2026, 10, 1), at(2026, 9, 30, 23, 0, 0));
    EXPECT_FALSE(LocalDateTime::make(2026, 6, 31).has_value());
    EXPECT_FALSE(LocalDateTime::make(2026, 6, 1, 12, -1).has_value());
}

} // namespace
} // namespace wn
