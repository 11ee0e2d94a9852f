#pragma once
// The engine's 2D overlap system (one per engine). Once per frame, in the
// "trigger overlaps" phase after input and before update, it finds the pairs
// of active, enabled colliders of the live scenes where at least one is a
// trigger, and tells the components of both objects when a pair starts to
// overlap (onTriggerEnter2D) and when it stops (onTriggerExit2D). Enters are
// sent in the order the pairs met during the frame.
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace wn {

class Collider2D;
class Scene;
class SceneManager;

class Physics2D {
  public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    Physics2D();

    void step(SceneManager& scenes);

    // Whether colliders of two layers (0..31) meet; all do until told otherwise.
    // Objects on other layer numbers meet everything.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // First active, enabled collider of the scene (in creation order) that contains the point.
    Collider2D* overlapPoint(const Scene& scene, Vec2 point, uint32_t layerMask = kAllLayers) const;
    std::vector<Collider2D*> overlapCircleAll(const Scene& scene, Vec2 center, float radius,
                                              uint32_t layerMask = kAllLayers) const;

  private:
    uint32_t matrix_[32];
    uint64_t step_ = 0;
};

} // namespace wn
