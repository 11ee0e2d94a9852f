#pragma once
// Reads and checks a location's story file. Every fault becomes one line that
// names the file and, where one is involved, the location and level:
// "story/decor1.json: location 1 level 3: price 7 is outside 1 to 5". The
// same rules serve the game (which then refuses to open the location) and the
// content checker.
#include "game/story/LocationData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LocationFile {
  public:
    // The dearest a task may be: the key animation pays one to five keys.
    static constexpr int maxPrice = 5;

    // The icons a task button may name; drawn by StoryIcons.
    static const std::vector<std::string>& iconNames();
    // The location number a story_name spells: plain decimal digits giving 1
    // up to the largest int; nullopt for anything else. Never throws, so the
    // story end can convert what the loader accepted.
    static std::optional<int> storyNumber(std::string_view storyName);

    // Parses and checks `text`; `file` names it in fault lines. On a fault the
    // result is empty and `fault` holds the line.
    static std::optional<LocationData> parse(std::string_view text, const std::string& file,
                                             std::string& fault);
    // Every fault of a file, for the content checker: the one that stops the
    // reading, or else every rule it breaks (empty when it is sound).
    static std::vector<std::string> faults(std::string_view text, const std::string& file);
    // Every rule fault of parsed data (empty when it is sound).
    static std::vector<std::string> check(const LocationData& data);
};
