// The map's location list: the shipped file, and the faults that fall back to
// plain stand-ins for the room scenes with a line naming the file and the place.
#include "game/story/LocationMap.h"
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

constexpr std::array<const char*, 5> kRooms{"decor1", "decor2", "decor3", "decor4", "decor5"};

TEST(LocationMap, TheShippedFileListsTheFiveLocationScenes) {
    wn::Resources res(std::filesystem::path(WORDNEST_SOURCE_DIR) / "content");
    wn::log::Capture cap;
    std::vector<MapLocation> list = LocationMap::load(&res, kRooms);
    EXPECT_TRUE(cap.all().empty()) << cap.all();
    ASSERT_EQ(list.size(), 5u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].scene, "decor" + std::to_string(i + 1));
        EXPECT_FALSE(list[i].title.empty());
    }
}

TEST(LocationMap, BrokenFilesFallBackToPlainStandInsForTheRoomScenes) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"{\n  \"locations\": [\n  {\"scene\": \"decor1\",,\n", "map.json:3: not valid JSON"},
        {"[1, 2, 3]", "must be an array of 5"},
        {R"({"locations": [{"scene": "a", "title": "A", "art": "lounge"}]})", "must be an array of 5"},
        {R"({"locations": [1, 2, 3, 4, 5]})", "location 1 needs"},
        {R"({"locations": [{"scene": "a", "title": "A", "art": "x"}, {"scene": "b", "title": "B", "art": "x"},
            {"scene": "c", "title": "C", "art": "x"}, {"scene": "d", "title": 4, "art": "x"},
            {"scene": "e", "title": "E", "art": "x"}]})",
         "location 4 needs"},
        // A number past a double's range is no syntax error, but no map either.
        {R"({"locations": [{"scene": "decor1", "title": "The Lounge", "art": "lounge", "x": 1e400}]})",
         "not valid JSON"},
        // A room on two cards leaves another room, and every story after it, out of reach.
        {R"({"locations": [{"scene": "decor1", "title": "The Lounge", "art": "lounge"},
            {"scene": "decor1", "title": "The Pool", "art": "pool"},
            {"scene": "decor3", "title": "The Bedroom", "art": "bedroom"},
            {"scene": "decor4", "title": "The Kitchen", "art": "kitchen"},
            {"scene": "decor5", "title": "The Garden", "art": "garden"}]})",
         "locations 1 and 2 both open \"decor1\""},
        // So does a room whose card stands in for an entry naming no room.
        {R"({"locations": [{"scene": "decor2", "title": "The Lounge", "art": "lounge"},
            {"scene": "Level", "title": "The Pool", "art": "pool"},
            {"scene": "decor3", "title": "The Bedroom", "art": "bedroom"},
            {"scene": "decor4", "title": "The Kitchen", "art": "kitchen"},
            {"scene": "decor5", "title": "The Garden", "art": "garden"}]})",
         "locations 1 and 2 both open \"decor2\""},
    };
    for (const Case& c : cases) {
        wn::log::Capture cap;
        std::vector<MapLocation> list = LocationMap::parse(c.json, "content/map.json", kRooms);
        EXPECT_TRUE(cap.contains(c.message)) << c.json << "\n" << cap.all();
        EXPECT_TRUE(cap.contains("content/map.json"));
        ASSERT_EQ(list.size(), 5u);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].scene, kRooms[i]);
            EXPECT_EQ(list[i].title, "Room " + std::to_string(i + 1));
        }
    }
}

TEST(LocationMap, AnEntryNamingNoRoomSceneIsReplacedByThatRoomsStandIn) {
    // Enter opens the entry's scene by name: a word level, a room the game
    // lacks or a path would otherwise be reachable from the map.
    for (const char* scene : {"decor9", "Level", "Menu", "../decor3", "story/decor3.json", "Decor3"}) {
        SCOPED_TRACE(scene);
        std::string json = R"({"locations": [
            {"scene": "decor1", "title": "The Lounge", "art": "lounge"},
            {"scene": "decor2", "title": "The Pool", "art": "pool"},
            {"scene": "@", "title": "The Bedroom", "art": "bedroom"},
            {"scene": "decor4", "title": "The Kitchen", "art": "kitchen"},
            {"scene": "decor5", "title": "The Garden", "art": "garden"}]})";
        json.replace(json.find('@'), 1, scene);
        wn::log::Capture cap;
        std::vector<MapLocation> list = LocationMap::parse(json, "content/map.json", kRooms);
        EXPECT_TRUE(cap.contains("content/map.json: location 3: scene \"" + std::string(scene) +
                                 "\" is no room scene"))
            << cap.all();
        ASSERT_EQ(list.size(), 5u);
        EXPECT_EQ(list[2].scene, "decor3");
        EXPECT_EQ(list[2].title, "Room 3");
        EXPECT_EQ(list[1].title, "The Pool");
        EXPECT_EQ(list[3].scene, "decor4");
    }
}

TEST(LocationMap, TheFinishedHeadlineUsesTheRoomsNameWithoutItsArticle) {
    EXPECT_EQ(LocationMap::finishedHeadline("The Garden"), "Garden finished!");
    EXPECT_EQ(LocationMap::finishedHeadline("Grandma's Attic"), "Grandma's Attic finished!");
    EXPECT_EQ(LocationMap::finishedHeadline("The"), "The finished!");
}

} // namespace
