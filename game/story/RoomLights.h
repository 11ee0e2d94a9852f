#pragma once
// One mood of a room: its light, and the colours its parts take while the mood
// is on (clean walls and floor after the cleaning, glowing lamps at the end).
// The active mood of highest priority lights the room.
#include "engine/render/SceneLight.h"

#include <vector>

namespace wn {
class MeshRenderer;
}

class RoomLights : public wn::SceneLight {
  public:
    struct Paint {
        wn::Ref<wn::Component> renderer; // a MeshRenderer
        wn::Color color;
        bool unlit = false;
    };
    std::vector<Paint> paints;

    void onEnable() override;
};
