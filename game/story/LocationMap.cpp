/*
 * Turns the map's JSON text into the list of locations, and falls back to plain numbered rooms
 * when that text can't be used. load fetches the text and hands it to parse, which checks it from
 * the whole inward: syntax, the array and its length, each entry, then the entries against each
 * other. A fault in the structure or a repeated scene gives up the whole list, while an unknown
 * scene costs just its own entry. No state is kept between calls, so the caller owns the returned
 * list, and find points into it.
 */
#include "game/story/LocationMap.h"

#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace LocationMap {

// Blurb and art stay empty here, though parse demands art of a file entry, so users of the list
// must cope with a location that has no picture. The result is as long as roomScenes, which need
// not be locationCount.
std::vector<MapLocation> standIns(std::span<const char* const> roomScenes) {
    std::vector<MapLocation> out;
    for (size_t i = 0; i < roomScenes.size(); ++i)
        out.push_back({roomScenes[i], "Room " + std::to_string(i + 1), "", ""});
    return out;
}

std::vector<MapLocation> parse(std::string_view json, std::string_view file,
                               std::span<const char* const> roomScenes) {
    const std::string where(file);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        size_t upTo = std::min(json.size(), size_t(e.byte));
        size_t line = 1 + size_t(std::count(json.begin(), json.begin() + ptrdiff_t(upTo), '\n'));
        wn::log::error(where + ":" + std::to_string(line) +
                       ": not valid JSON; the rooms stand in as \"Room N\"");
        return standIns(roomScenes);
    } catch (const nlohmann::json::exception& e) {
        // A number past a double's range is refused apart from the syntax errors.
        wn::log::error(where + ": not valid JSON (" + e.what() + "); the rooms stand in as \"Room N\"");
        return standIns(roomScenes);
    }
    const nlohmann::json* list = j.is_object() && j.contains("locations") ? &j["locations"] : nullptr;
    if (!list || !list->is_array() || list->size() != locationCount) {
        wn::log::error(where + ": \"locations\" must be an array of " + std::to_string(locationCount) +
                       " entries; the rooms stand in as \"Room N\"");
        return standIns(roomScenes);
    }
    std::vector<MapLocation> out;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        // A missing key, a value of another type and an entry that is no object all read as an
        // empty string, so the one emptiness test below catches them together. The blurb is left
        // out of that test and may be empty.
        auto text = [&](const char* key) -> std::string {
            if (e.is_object() && e.contains(key) && e[key].is_string()) return e[key].get<std::string>();
            return {};
        };
        MapLocation l{text("scene"), text("title"), text("blurb"), text("art")};
        if (l.scene.empty() || l.title.empty() || l.art.empty()) {
            wn::log::error(where + ": location " + std::to_string(i + 1) +
                           " needs the strings \"scene\", \"title\" and \"art\"; the rooms stand in as "
                           "\"Room N\"");
            return standIns(roomScenes);
        }
        // Enter loads this scene by name: anything but a room scene (a word
        // level, the menu, a path, a room the game lacks) must not be reachable.
        if (std::none_of(roomScenes.begin(), roomScenes.end(),
                         [&](const char* room) { return l.scene == room; })) {
            // The replacement is picked by position, so an entry beyond the last room has none.
            // With three room scenes, a bad fourth entry (i = 3) is dropped and the list comes out
            // shorter than locationCount.
            if (i >= roomScenes.size()) {
                wn::log::error(where + ": location " + std::to_string(i + 1) + ": scene \"" + l.scene +
                               "\" is no room scene; the entry is dropped");
                continue;
            }
            wn::log::error(where + ": location " + std::to_string(i + 1) + ": scene \"" + l.scene +
                           "\" is no room scene; \"" + roomScenes[i] + "\" stands in as \"Room " +
                           std::to_string(i + 1) + "\"");
            l = standIns(roomScenes)[i];
        }
        out.push_back(std::move(l));
    }
    // Each room has one card: a room named twice leaves another out of reach,
    // and its story (and every one after it) could never be played.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (out[k].scene == out[i].scene) {
                wn::log::error(where + ": locations " + std::to_string(k + 1) + " and " +
                               std::to_string(i + 1) + " both open \"" + out[i].scene +
                               "\"; the rooms stand in as \"Room N\"");
                return standIns(roomScenes);
            }
    return out;
}

std::vector<MapLocation> load(const wn::Resources* resources, std::span<const char* const> roomScenes) {
    if (!resources) return standIns(roomScenes);
    std::optional<std::string> text = resources->loadText("map");
    if (!text) return standIns(roomScenes);
    // The path serves only to name the file in log lines; the text has already been loaded.
    return parse(*text, (resources->root() / "map.json").string(), roomScenes);
}

// The pointer refers to an element of the caller's list, so it must not outlive that list or a
// change that moves its elements.
const MapLocation* find(const std::vector<MapLocation>& list, std::string_view scene) {
    for (const MapLocation& l : list)
        if (l.scene == scene) return &l;
    return nullptr;
}

std::string finishedHeadline(std::string_view title) {
    constexpr std::string_view article = "The ";
    // The strict comparison leaves a title of just "The " whole, so the headline never lacks a
    // name. The trailing space in the article keeps "Theatre" intact.
    if (title.size() > article.size() && title.substr(0, article.size()) == article)
        title.remove_prefix(article.size());
    return std::string(title) + " finished!";
}

} // namespace LocationMap
