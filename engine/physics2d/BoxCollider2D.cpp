/*
 * Builds a box collider's world outline by sending each corner through the local-to-world matrix
 * separately, so rotation, uneven scale and mirroring all carry over.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/scene/SceneObject.h"

namespace wn {

ConvexShape2D BoxCollider2D::worldShape() const {
    Mat4 m = object().transform().localToWorldMatrix();
    Vec2 h = size * 0.5f;
    auto corner = [&](float sx, float sy) {
        return m.transformPoint(Vec3{offset.x + sx * h.x, offset.y + sy * h.y, 0}).xy();
    };
    return ConvexShape2D::quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
}

} // namespace wn
