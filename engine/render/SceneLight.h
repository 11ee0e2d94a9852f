#pragma once
// The light a scene's 3D world is drawn in. Of the active ones, the one with the
// highest priority wins, so a room can switch moods by switching objects on
// (dim before the cleaning, warm after it, festive at the end).
#include "engine/render/MeshDrawer.h"
#include "engine/scene/Component.h"

namespace wn {

class SceneLight : public Component {
  public:
    DirectionalLight light;
    int priority = 0;
};

} // namespace wn
