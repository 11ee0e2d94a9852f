#pragma once
// A box that ray casts can hit, in its object's space (so it turns and scales
// with the object). Its layer is the object's layer.
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

#include <optional>

namespace wn {

class BoxCollider : public Component {
  public:
    BoxCollider() = default;
    BoxCollider(Vec3 centre, Vec3 boxSize) : center(centre), size(boxSize) {}

    Vec3 center;
    Vec3 size{1, 1, 1};

    // World distance along ray to the box, if it is hit.
    std::optional<float> raycast(const Ray& ray) const;
};

} // namespace wn
