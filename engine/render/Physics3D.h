#pragma once
// Ray casts against the active box colliders of a scene.
#include "engine/render/Ray.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace wn {

class BoxCollider;
class Scene;
class SceneObject;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vec3 point;
    SceneObject* object() const;
};

class Physics3D {
  public:
    static constexpr uint32_t kAllLayers = ~0u;

    // The nearest hit within maxDistance on a collider whose object's layer is in
    // layerMask (bit 1 << layer). False, and hit untouched, when nothing is hit.
    static bool raycast(const Scene& scene, const Ray& ray, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit);
    static bool raycast(const Scene& scene, const Ray& ray, RaycastHit& hit) {
        return raycast(scene, ray, std::numeric_limits<float>::infinity(), kAllLayers, hit);
    }
    // Every hit, nearest first.
    static std::vector<RaycastHit> raycastAll(const Scene& scene, const Ray& ray,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              uint32_t layerMask = kAllLayers);
};

} // namespace wn
