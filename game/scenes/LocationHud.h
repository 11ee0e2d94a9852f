#pragma once
// Builds the 2D side of a location and wires the story components: heads-up
// canvas (key counter, price badge, play, settings, menu), task buttons pinned
// over their furniture, drag-and-drop panel, variant panels, dialogue box,
// popups, tutorials and the closing sequence.
#include "game/scenes/LocationRoom.h"

namespace wn {
class Scene;
}
struct LocationData;

class LocationHud {
  public:
    static void build(wn::Scene& scene, const LocationData& data, const LocationRoom::Built& room);
};
