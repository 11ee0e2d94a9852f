/*
 * Tests a ray against the box under its object's current transform.
 */
#include "engine/render/BoxCollider.h"

namespace wn {

std::optional<float> BoxCollider::raycast(const Ray& ray) const {
    return ray.intersectBox(transform().localToWorldMatrix(), center, size);
}

} // namespace wn
