// The location map's file (content/map.json) names the five rooms the map
// shows. Whatever it holds, the map must come out with one card per room
// scene, each opening a room the game has, each room on exactly one card,
// and every card with a name to show.
#include "engine/platform/Log.h"
#include "game/story/LocationMap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::array<const char*, LocationMap::locationCount> rooms{"decor1", "decor2", "decor3", "decor4",
                                                                    "decor5"};

std::string write(const std::vector<MapLocation>& list) {
    nlohmann::json j;
    j["locations"] = nlohmann::json::array();
    for (const MapLocation& l : list)
        j["locations"].push_back(
            {{"scene", l.scene}, {"title", l.title}, {"blurb", l.blurb}, {"art", l.art}});
    return j.dump();
}

bool same(const std::vector<MapLocation>& a, const std::vector<MapLocation>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MapLocation& x, const MapLocation& y) {
        return x.scene == y.scene && x.title == y.title && x.blurb == y.blurb && x.art == y.art;
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<MapLocation> list = LocationMap::parse(text, "map.json", rooms);
    if (list.size() != rooms.size()) __builtin_trap();
    for (const char* room : rooms)
        if (std::count_if(list.begin(), list.end(), [&](const MapLocation& l) { return l.scene == room; }) !=
            1)
            __builtin_trap();
    bool allArt = true;
    for (const MapLocation& l : list) {
        if (l.title.empty()) __builtin_trap();
        if (LocationMap::find(list, l.scene) != &l) __builtin_trap();
        const std::string headline = LocationMap::finishedHeadline(l.title);
        if (headline.size() <= std::string_view(" finished!").size()) __builtin_trap();
        allArt = allArt && !l.art.empty();
    }
    // A map read from the file (every card with its picture) reads back the same when written out.
    if (allArt && !same(LocationMap::parse(write(list), "map.json", rooms), list)) __builtin_trap();
    return 0;
}
