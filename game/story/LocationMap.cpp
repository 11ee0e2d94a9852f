/*
 * Supplies the list of locations for the map, from the content file or from a built-in list.
 * load() fetches the text and parse() takes it whole or not at all: a syntax error, a wrong number
 * of entries or an entry without a required string is logged and the built-in list is returned, so
 * file entries and built-in ones are not mixed.
 */
#include "game/story/LocationMap.h"

#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace LocationMap {

const std::vector<MapLocation>& builtIn() {
    static const std::vector<MapLocation> five = {
        {"decor1", "The Lounge", "Where the family gathers", "lounge"},
        {"decor2", "The Pool", "Sunny days by the water", "pool"},
        {"decor3", "The Bedroom", "A cosy place to dream", "bedroom"},
        {"decor4", "The Kitchen", "Grandma's recipes live here", "kitchen"},
        {"decor5", "The Garden", "Flowers, lanterns and tea", "garden"},
    };
    return five;
}

std::vector<MapLocation> parse(std::string_view json, std::string_view file) {
    const std::string where(file);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        // The error position may lie one past the end of the text, so it is clamped before the
        // newlines up to it are counted.
        size_t upTo = std::min(json.size(), size_t(e.byte));
        size_t line = 1 + size_t(std::count(json.begin(), json.begin() + ptrdiff_t(upTo), '\n'));
        wn::log::error(where + ":" + std::to_string(line) +
                       ": not valid JSON; the map shows its built-in locations");
        return builtIn();
    }
    // The tests come before the subscript because, on a non-const value, it would insert a missing
    // key or throw for a non-object. The pointer leads into `j`.
    const nlohmann::json* list = j.is_object() && j.contains("locations") ? &j["locations"] : nullptr;
    if (!list || !list->is_array() || list->size() != locationCount) {
        wn::log::error(where + ": \"locations\" must be an array of " + std::to_string(locationCount) +
                       " entries; the map shows its built-in locations");
        return builtIn();
    }
    std::vector<MapLocation> out;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        auto text = [&](const char* key) -> std::string {
            if (e.is_object() && e.contains(key) && e[key].is_string()) return e[key].get<std::string>();
            return {};
        };
        // A missing or non-string field arrives as an empty string. Only the blurb may be empty.
        MapLocation l{text("scene"), text("title"), text("blurb"), text("art")};
        if (l.scene.empty() || l.title.empty() || l.art.empty()) {
            wn::log::error(where + ": location " + std::to_string(i + 1) +
                           " needs the strings \"scene\", \"title\" and \"art\"; the map shows its built-in "
                           "locations");
            return builtIn();
        }
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<MapLocation> load(const wn::Resources* resources) {
    if (!resources) return builtIn();
    std::optional<std::string> text = resources->loadText("map");
    if (!text) return builtIn();
    return parse(*text, (resources->root() / "map.json").string());
}

} // namespace LocationMap
