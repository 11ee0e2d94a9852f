// The finger's way across the letter circle: letter centre to letter centre,
// never within reach of another letter.
#include "game/play/FingerPath.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using wn::Vec2;

namespace {

// The level scene's circle: letters 205 units from the middle, a letter's area
// 60.48 units across its centre and the finger's 18, in canvas units.
constexpr float kRing = 205;
constexpr float kReach = 60.48f + 18;

// `count` letters round a circle in the game's order: the first at the top,
// the next ones turning anticlockwise.
std::vector<Vec2> circle(int count, float ring = kRing, Vec2 middle = {540, 465}) {
    std::vector<Vec2> out;
    for (int n = 0; n < count; ++n) {
        float a = 2 * wn::kPi * float(n) / float(count);
        out.push_back(middle + Vec2{-std::sin(a), std::cos(a)} * ring);
    }
    return out;
}

// The letters of `word` among `letters` (one character each), each used once,
// the first free one taken, as the spell command picks them.
std::vector<int> orderFor(const std::string& letters, const std::string& word) {
    std::vector<int> order;
    for (char c : word)
        for (int n = 0; n < int(letters.size()); ++n)
            if (letters[size_t(n)] == c && std::find(order.begin(), order.end(), n) == order.end()) {
                order.push_back(n);
                break;
            }
    EXPECT_EQ(order.size(), word.size()) << word << " from " << letters;
    return order;
}

// Every point a finger passes along the leg, sampled finely, is out of reach
// of every letter except the two the leg joins, and the leg runs from one
// centre to the other.
void expectLegClear(const std::vector<Vec2>& letters, float reach, int from, int to,
                    const std::vector<Vec2>& leg) {
    ASSERT_FALSE(leg.empty()) << "no way from " << from << " to " << to;
    EXPECT_EQ(leg.front(), letters[size_t(from)]);
    EXPECT_EQ(leg.back(), letters[size_t(to)]);
    for (Vec2 p : FingerPath::steps(leg, reach / 10))
        for (int n = 0; n < int(letters.size()); ++n)
            if (n != from && n != to) {
                ASSERT_GT(Vec2::distance(p, letters[size_t(n)]), reach)
                    << "the leg " << from << " -> " << to << " passes over letter " << n << " at (" << p.x
                    << ", " << p.y << ")";
            }
}

} // namespace

TEST(FingerPath, EveryLegOfEveryCircleKeepsClearOfTheOtherLetters) {
    struct Case {
        const char* what;
        std::vector<Vec2> letters;
        float reach;
    };
    const Case cases[] = {
        {"three letters", circle(3), kReach},
        {"four letters", circle(4), kReach},
        {"five letters", circle(5), kReach},
        {"six letters", circle(6), kReach},
        {"seven letters", circle(7), kReach},
        {"seven letters at half size (a small window)", circle(7, kRing / 2, {270, 232}), kReach / 2},
        {"seven letters on a 768 x 1024 tablet", circle(7, kRing * 0.533f, {384, 248}), kReach * 0.533f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int from = 0; from < int(c.letters.size()); ++from)
            for (int to = 0; to < int(c.letters.size()); ++to)
                if (from != to)
                    expectLegClear(c.letters, c.reach, from, to,
                                   FingerPath::planLeg(c.letters, c.reach, from, to));
    }
}

TEST(FingerPath, ChordsThatGrazeALetterBendAndClearOnesStayStraight) {
    const std::vector<Vec2> seven = circle(7);
    // Two apart on the circle of seven the straight chord passes over the
    // letter in between: the fault the planner is for.
    ASSERT_LT(FingerPath::distanceToSegment(seven[1], seven[0], seven[2]), kReach);
    EXPECT_GT(FingerPath::planLeg(seven, kReach, 0, 2).size(), 2u);
    EXPECT_GT(FingerPath::planLeg(seven, kReach, 5, 3).size(), 2u);
    // Neighbours, and letters across the circle, have a clear chord.
    EXPECT_EQ(FingerPath::planLeg(seven, kReach, 0, 1), (std::vector<Vec2>{seven[0], seven[1]}));
    EXPECT_EQ(FingerPath::planLeg(seven, kReach, 6, 0), (std::vector<Vec2>{seven[6], seven[0]}));
    EXPECT_EQ(FingerPath::planLeg(circle(4), kReach, 0, 2).size(), 2u);
}

TEST(FingerPath, WordsRunThroughTheirLettersInOrderAndOverNoOther) {
    struct Case {
        const char* what;
        std::string letters; // round the circle, one character a letter
        std::string word;
    };
    const Case cases[] = {
        {"a word using every letter", "ektrsic", "sticker"},
        {"every letter, again in another order", "rgagabe", "garbage"},
        {"three of one letter", "ideadsd", "daddies"},
        {"two of one letter, side by side", "ideedta", "deadite"},
        {"a two-letter word two apart", "abcdefg", "ac"},
        {"a two-letter word of neighbours", "abcdefg", "ba"},
        {"back and forth across the circle", "abcdefg", "adgcfbe"},
        {"five letters", "socks", "sock"},
        {"three letters", "tae", "eat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> letters = circle(int(c.letters.size()));
        const std::vector<int> order = orderFor(c.letters, c.word);
        const std::vector<Vec2> way = FingerPath::plan(letters, kReach, order);
        ASSERT_FALSE(way.empty());
        // Cut the way at the letter centres it visits, in the word's order;
        // the corners between them never sit on a letter centre.
        ASSERT_EQ(way.front(), letters[size_t(order[0])]);
        size_t at = 0;
        for (size_t k = 1; k < order.size(); ++k) {
            const Vec2 next = letters[size_t(order[k])];
            size_t end = at + 1;
            while (end < way.size() && way[end] != next)
                ++end;
            ASSERT_LT(end, way.size()) << "the way never reaches letter " << order[k];
            expectLegClear(letters, kReach, order[k - 1], order[k],
                           std::vector<Vec2>(way.begin() + long(at), way.begin() + long(end) + 1));
            at = end;
        }
        EXPECT_EQ(at, way.size() - 1) << "the way goes on after the last letter";
    }
    // One letter is a way of one point.
    EXPECT_EQ(FingerPath::plan(circle(3), kReach, {1}), (std::vector<Vec2>{circle(3)[1]}));
}

TEST(FingerPath, NoWayIsPlannedWhereNoneIsClearOrTheInputIsBad) {
    wn::log::Capture log;
    // The goal ringed by letters whose areas overlap: nothing gets in.
    std::vector<Vec2> ringed = circle(8, kReach * 1.5f, {0, 0});
    ringed.push_back({0, 0});
    ringed.push_back({1000, 0});
    EXPECT_TRUE(FingerPath::planLeg(ringed, kReach, 9, 8).empty());
    EXPECT_TRUE(FingerPath::plan(ringed, kReach, {9, 8}).empty());
    // A start already within reach of another letter has no clear way out.
    const std::vector<Vec2> crowded{{0, 0}, {kReach / 2, 0}, {400, 0}};
    EXPECT_TRUE(FingerPath::planLeg(crowded, kReach, 0, 2).empty());

    const std::vector<Vec2> three = circle(3);
    EXPECT_TRUE(FingerPath::plan(three, kReach, {}).empty());
    EXPECT_TRUE(FingerPath::plan(three, kReach, {0, 3}).empty());
    EXPECT_TRUE(FingerPath::plan(three, kReach, {-1}).empty());
    EXPECT_TRUE(FingerPath::planLeg(three, 0, 0, 1).empty());
    EXPECT_TRUE(log.contains("FingerPath"));
}

TEST(FingerPath, StepsVisitEveryCornerAndNeverJumpFurtherThanAStep) {
    struct Case {
        const char* what;
        std::vector<Vec2> corners;
        float step;
        size_t count; // points, corners included
    };
    const Case cases[] = {
        {"one point stays one point", {{3, 4}}, 5, 1},
        {"a segment shorter than a step", {{0, 0}, {3, 0}}, 5, 2},
        {"a segment of exactly two steps", {{0, 0}, {10, 0}}, 5, 3},
        {"a segment just over two steps", {{0, 0}, {10.5f, 0}}, 5, 4},
        {"a corner", {{0, 0}, {10, 0}, {10, 10}}, 5, 5},
        {"a corner repeated is a frame standing still", {{0, 0}, {0, 0}}, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> out = FingerPath::steps(c.corners, c.step);
        EXPECT_EQ(out.size(), c.count);
        size_t next = 0;
        for (size_t n = 0; n < out.size(); ++n) {
            if (n > 0) {
                EXPECT_LE(Vec2::distance(out[n - 1], out[n]), c.step + 1e-4f);
            }
            if (next < c.corners.size() && out[n] == c.corners[next]) ++next;
        }
        EXPECT_EQ(next, c.corners.size()) << "a corner was skipped";
    }
    EXPECT_TRUE(FingerPath::steps({}, 5).empty());
}

TEST(FingerPath, DistanceToASegmentIsToItsNearestPoint) {
    struct Case {
        Vec2 p, a, b;
        float distance;
    };
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},   // over the middle
        {{-3, 4}, {0, 0}, {10, 0}, 5},  // before the start
        {{13, -4}, {0, 0}, {10, 0}, 5}, // past the end
        {{3, 4}, {0, 0}, {0, 0}, 5},    // a segment of no length
        {{0, 0}, {-1, 1}, {1, -1}, 0},  // on it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FingerPath::distanceToSegment(c.p, c.a, c.b), c.distance, 1e-5f) << c.p.x << "," << c.p.y;
}
