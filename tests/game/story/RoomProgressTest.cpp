// A room's progress from its story and the store: what the map's cards and
// the level-finished popup show, read the way the room writes it.
#include "game/story/RoomProgress.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/res/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a story named "3" with one level per price, numbered from 1 in the order given: {1, 2, 3,
// 5} makes four levels, the last costing 5.
Story_System story(std::initializer_list<int> prices) {
    Story_System s;
    s.story_name = "3";
    int n = 0;
    for (int p : prices) {
        level_system l;
        l.level = ++n;
        l.object_price = p;
        s.level_system.push_back(l);
    }
    s.total_levels = n;
    return s;
}

TEST(RoomProgress, CountsTheTasksDoneAndPricesTheFirstNotDone) {
    struct Case {
        const char* name;
        std::vector<int> doneLevels;
        bool endKey;
        int done, nextPrice;
        bool finished;
    };
    const Case cases[] = {
        {"fresh", {}, false, 0, 1, false},
        {"two done", {1, 2}, false, 2, 3, false},
        // Restored out of order: the first level not done is the one on offer.
        {"a gap", {1, 3}, false, 2, 2, false},
        {"every task paid", {1, 2, 3, 4}, false, 4, 0, true},
        {"only the end key", {}, true, 4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wn::MemoryPreferenceStore prefs;
        // The key is story name, level, then scene, so level 2 is stored under "32decor3". The end
        // key below has no level in it: "3decor3".
        for (int l : c.doneLevels)
            prefs.setString("3" + std::to_string(l) + "decor3", "true");
        // The end key alone finishes the room: with no level marked, all 4 still count as done and
        // the next price is 0.
        if (c.endKey) prefs.setString("3decor3", "end");
        RoomProgress p = RoomProgress::of(story({1, 2, 3, 5}), prefs, "decor3");
        EXPECT_EQ(p.total, 4);
        EXPECT_EQ(p.done, c.done);
        // In the gap case two levels are done but level 2 is still open, so the price is 2; going
        // by the count would give level 3's price, 3.
        EXPECT_EQ(p.nextPrice, c.nextPrice);
        EXPECT_EQ(p.finished, c.finished);
        EXPECT_EQ(p.caption(), std::to_string(c.done) + "/4");
    }
}

TEST(RoomProgress, ReadsTheShippedStoryFileAndNothingForOtherScenes) {
    wn::Resources res(std::filesystem::path(WORDNEST_SOURCE_DIR) / "content");
    wn::MemoryPreferenceStore prefs;
    // Story "1", level 1, scene decor1.
    prefs.setString("11decor1", "true");
    std::optional<RoomProgress> lounge = RoomProgress::load(&res, prefs, "decor1");
    ASSERT_TRUE(lounge);
    EXPECT_EQ(lounge->done, 1);
    // Tied to the shipped story: adding or removing a level there changes this number.
    EXPECT_EQ(lounge->total, 14);
    EXPECT_FALSE(RoomProgress::load(&res, prefs, "Menu"));
    EXPECT_FALSE(RoomProgress::load(nullptr, prefs, "decor1"));
}

} // namespace
