#pragma once
// The locations the map shows, read from content/map.json: for each, the
// scene its Enter button opens, the room's name, a short line and the name of
// its picture. The map holds five (three opened by stories, two bought); a
// missing or broken file is logged with its place and the built-in five stand.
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
// The five the game ships with, used when the file cannot be read.
const std::vector<MapLocation>& builtIn();
std::vector<MapLocation> parse(std::string_view json, std::string_view file);
std::vector<MapLocation> load(const wn::Resources* resources);
} // namespace LocationMap
