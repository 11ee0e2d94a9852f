#pragma once
// The locations the map shows, read from content/map.json: for each, the
// scene its Enter button opens, the room's name, a short line and the name of
// its picture. This file is the one place a room's name lives: the map's
// cards, the room's own title and headline, the lock texts and popups all
// take it from here. The map holds five (three opened by stories, two
// bought); a missing or broken file is logged with its place and each room
// scene the game registers stands in plainly as "Room N". An entry whose
// scene is none of the room scenes is logged and that room stands in for it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wn {
class Resources;
}

struct MapLocation {
    std::string scene, title, blurb, art;
};

namespace LocationMap {
constexpr size_t locationCount = 5;
// The plain stand-ins for a file that cannot be read: one per room scene.
std::vector<MapLocation> standIns(std::span<const char* const> roomScenes);
std::vector<MapLocation> parse(std::string_view json, std::string_view file,
                               std::span<const char* const> roomScenes);
std::vector<MapLocation> load(const wn::Resources* resources, std::span<const char* const> roomScenes);
// The entry of `scene`, or null when the list has none.
const MapLocation* find(const std::vector<MapLocation>& list, std::string_view scene);
// The headline of a finished room: its name without a leading "The "
// ("The Pool" -> "Pool finished!").
std::string finishedHeadline(std::string_view title);
} // namespace LocationMap
