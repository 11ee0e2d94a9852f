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
    // reading, or else every rule it breaks and the standing faults (empty
    // when it is sound).
    static std::vector<std::string> faults(std::string_view text, const std::string& file);
    // What the reader let pass with a fallback (LocationData::warnings), for
    // the content checker; empty when the file cannot be read at all.
    static std::vector<std::string> readerWarnings(std::string_view text, const std::string& file);
    // Every rule fault of parsed data (empty when it is sound).
    static std::vector<std::string> check(const LocationData& data);
    // Where the characters stand that no one could: off the floor, inside a
    // wall or a piece of furniture (any of its variants), or in each other's
    // place, by default or in a level's dialogue. The game still opens such a
    // room (and logs these); the content checker refuses it.
    static std::vector<std::string> standFaults(const LocationData& data);
    // How much floor a character's figure takes: a circle of this radius (half
    // a person's width across the arms, half a larger-than-life cat's length).
    static constexpr float footprintRadius = 0.3f;
};
