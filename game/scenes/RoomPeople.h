#pragma once
// Builds the location's characters as low-poly figures in the room, in the
// furniture's style (boxes, globes and cylinders in flat colours): a person
// with the hair, glasses and shirt of their portrait, or a cat.
namespace wn {
class Scene;
}
struct LocationData;
class Story_level_script_handler;

class RoomPeople {
  public:
    // Under "People", one object per speaker named by their id.
    static void build(wn::Scene& scene, const LocationData& data, Story_level_script_handler& story);
};
