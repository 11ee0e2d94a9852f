/*
 * Tests a ray against each box collider on the wanted layers and sorts the hits by distance.
 * raycast takes the front of the list raycastAll returns, so both share one set of rules.
 */
#include "engine/render/Physics3D.h"

#include "engine/render/BoxCollider.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace wn {

SceneObject* RaycastHit::object() const {
    return collider ? &collider->object() : nullptr;
}

namespace {

bool inMask(uint32_t mask, int layer) {
    // The range is checked first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

} // namespace

std::vector<RaycastHit> Physics3D::raycastAll(const Scene& scene, const Ray& ray, float maxDistance,
                                              uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    Ray r = ray;
    // Unit length makes the distances comparable with maxDistance; a direction of zero length can
    // hit nothing.
    r.direction = ray.direction.normalized();
    if (r.direction.lengthSq() == 0) return hits;
    for (BoxCollider* c : scene.findObjectsOfType<BoxCollider>()) {
        if (!inMask(layerMask, c->object().layer())) continue;
        if (auto d = c->raycast(r); d && *d <= maxDistance) hits.push_back({c, *d, r.at(*d)});
    }
    // A stable sort leaves hits at equal distance in the order the scene listed their colliders.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics3D::raycast(const Scene& scene, const Ray& ray, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit) {
    std::vector<RaycastHit> hits = raycastAll(scene, ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

} // namespace wn
