#pragma once
// Keeps a heads-up button over the 3D object it belongs to: its anchors follow
// the object's viewport point every frame, so it stays over its furniture while
// the camera orbits.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <optional>

class Button_position_wrt_3dModel : public wn::Component {
  public:
    wn::Ref<wn::SceneObject> target;
    // A world point used when there is no target object (the cleaning's spot).
    std::optional<wn::Vec3> point;
    wn::Vec2 button_position;                        // the authored anchor, kept when nothing is pinned
    static constexpr wn::Vec2 kMargin{0.09f, 0.14f}; // viewport fractions kept clear

    void start() override;
    void lateUpdate() override;
    void pin();
};
