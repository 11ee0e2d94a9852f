#pragma once
// The story files the game ships, read straight from the source tree's content
// folder, for tests that check them or open their rooms.
#include "game/story/LocationData.h"
#include "game/story/LocationFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace wn::test {

inline std::filesystem::path shippedContentDir() {
    return std::filesystem::path(WORDNEST_SOURCE_DIR) / "content";
}

// Every room's scene name, in the order the map opens them.
inline constexpr const char* kShippedRooms[] = {"decor1", "decor2", "decor3", "decor4", "decor5"};

// The text of the room's story file.
inline std::string shippedStoryText(const std::string& room) {
    std::ifstream in(shippedContentDir() / "story" / (room + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The room's story file, read as the game reads it; a file the reader refuses
// fails the calling test and gives an empty room.
inline LocationData shippedStory(const std::string& room) {
    std::string fault;
    std::optional<LocationData> d =
        LocationFile::parse(shippedStoryText(room), "story/" + room + ".json", fault);
    EXPECT_TRUE(d.has_value()) << fault;
    return d.value_or(LocationData{});
}

} // namespace wn::test
