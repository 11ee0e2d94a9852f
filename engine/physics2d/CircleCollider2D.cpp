/*
 * Builds a circle collider's world outline from its transformed centre and absolute world scale,
 * so a scale of (-3, 1) triples the radius.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wn {

ConvexShape2D CircleCollider2D::worldShape() const {
    const Transform& t = object().transform();
    Vec3 center = t.transformPoint(Vec3{offset, 0});
    Vec3 s = t.lossyScale();
    return ConvexShape2D::circle(center.xy(), radius * std::max(std::fabs(s.x), std::fabs(s.y)));
}

} // namespace wn
