#pragma once
// The panel that offers a piece of furniture's three variants: a card per
// variant with the piece itself drawn small on it and its name below, the
// chosen card marked, and the OK and Close buttons.
#include <string>

namespace wn {
class SceneObject;
}
struct LocationData;
struct LocationFurniture;
struct level_with_furniture_task;
class Story_level_script_handler;

class VariantPanel {
  public:
    // Builds the panel (inactive) under parent for furniture, whose object in
    // the room is piece, and fills task's panel and variant objects.
    static wn::SceneObject& build(wn::SceneObject& parent, const LocationData& data,
                                  const LocationFurniture& furniture, wn::SceneObject& piece,
                                  Story_level_script_handler& story, level_with_furniture_task& task);
    // "CoffeeTable" -> "coffee table", for the panel's title.
    static std::string noun(const std::string& furnitureName);
};
