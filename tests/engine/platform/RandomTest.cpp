/*
 * Pins down the random generator in two ways. Fixed seeds must give exact numbers, dice rolls,
 * fractions and shuffles, and longer runs must stay within their bounds and reach both ends. As
 * the seeds are fixed, the statistical checks give the same result on each run. Changing how
 * range, value01 or shuffle uses the raw numbers breaks the exact expectations even if the new
 * results are equally random.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

namespace wn {
namespace {

// Reference values from an independent implementation of splitmix64-seeded
// xoshiro256**; any compiler or platform must reproduce them bit for bit.
TEST(Random, MatchesTheReferenceSequence) {
    Random r(42);
    EXPECT_EQ(r.next(), 1546998764402558742ULL);
    EXPECT_EQ(r.next(), 6990951692964543102ULL);
    EXPECT_EQ(r.next(), 12544586762248559009ULL);
    EXPECT_EQ(r.next(), 17057574109182124193ULL);

    r.seed(0); // a zero seed still gives a live generator
    EXPECT_EQ(r.next(), 11091344671253066420ULL);
    EXPECT_EQ(r.next(), 13793997310169335082ULL);

    // Seeding again before each block makes its expected values independent of how many numbers
    // the earlier blocks drew.
    r.seed(7);
    std::vector<int> dice;
    for (int i = 0; i < 10; ++i)
        dice.push_back(r.range(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{1, 3, 1, 5, 3, 6, 5, 5, 5, 2}));

    r.seed(7);
    EXPECT_DOUBLE_EQ(r.value01(), 0.7005764821796896);
    EXPECT_DOUBLE_EQ(r.value01(), 0.2787512294737843);

    r.seed(99);
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    r.shuffle(items);
    EXPECT_EQ(items, (std::vector<int>{2, 6, 7, 0, 1, 3, 5, 4}));
}

TEST(Random, ReseedingReplaysTheSequence) {
    Random a(1234);
    std::vector<std::uint64_t> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(a.next());
    a.seed(1234);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.next(), first[size_t(i)]);
    Random b(1235);
    EXPECT_NE(b.next(), first[0]);
}

TEST(Random, RangesStayInsideTheirBoundsAndReachBothEnds) {
    struct Case {
        int lo, hi;
    };
    Random r(5);
    // The widest of these ranges has 10 values, so 2000 draws leave practically no chance of
    // missing one.
    for (const Case c : {Case{0, 0}, Case{-3, 3}, Case{10, 11}, Case{0, 9}}) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seen.insert(v);
        }
        // Both ends are included: -3..3 must show 3 - (-3) + 1 = 7 different values.
        EXPECT_EQ(int(seen.size()), c.hi - c.lo + 1);
    }
    // The full int span must not overflow into one sign.
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // This span holds 2^32 values, one more than a 32-bit unsigned number can express, so its
        // size needs wider arithmetic.
        const int v = r.range(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(r.range(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(r.range(4, 2), 4); // an empty range answers its low end
}

TEST(Random, Value01IsHalfOpen) {
    Random r(11);
    // Started at the opposite ends so that the first draw replaces both.
    double lo = 1, hi = 0;
    for (int i = 0; i < 10000; ++i) {
        const double v = r.value01();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
}

TEST(Random, ShuffleKeepsEveryItem) {
    Random r(3);
    std::vector<std::string> words{"nest", "tile", "room", "lamp", "sofa"};
    auto shuffled = words;
    r.shuffle(shuffled);
    // Sorting both lists removes the order, so the comparison fails only if an item was lost,
    // repeated or altered.
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(words.begin(), words.end());
    EXPECT_EQ(shuffled, words);
    std::vector<int> empty;
    r.shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

} // namespace
} // namespace wn
