// The map's location list: the shipped file, and the faults that fall back to
// plain stand-ins for the room scenes with a line naming the file and the place.
#include "game/story/LocationMap.h"
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

constexpr std::array<const char*, 5> kRooms{"decor1", "decor2", "decor3", "decor4", "decor5"};

// The shipped map's five cards, each opening the scene given for it.
std::string mapOpening(const std::array<std::string, 5>& scenes) {
    static const char* const kCards[][2] = {{"The Lounge", "lounge"},
                                            {"The Pool", "pool"},
                                            {"The Bedroom", "bedroom"},
                                            {"The Kitchen", "kitchen"},
                                            {"The Garden", "garden"}};
    std::string json = R"({"locations": [)";
    for (size_t i = 0; i < scenes.size(); ++i)
        json += std::string(i ? ",\n" : "\n") + R"(  {"scene": ")" + scenes[i] + R"(", "title": ")" +
                kCards[i][0] + R"(", "art": ")" + kCards[i][1] + R"("})";
    return json + "]}";
}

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
        std::string json;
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
        {mapOpening({"decor1", "decor1", "decor3", "decor4", "decor5"}),
         "locations 1 and 2 both open \"decor1\""},
        // So does a room whose card stands in for an entry naming no room.
        {mapOpening({"decor2", "Level", "decor3", "decor4", "decor5"}),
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
        const std::string json = mapOpening({"decor1", "decor2", scene, "decor4", "decor5"});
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
