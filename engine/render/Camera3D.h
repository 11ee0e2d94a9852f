#pragma once
// A perspective camera: the engine's axes (x right, y up, z forward), a vertical
// field of view, near and far planes and the aspect of the viewport it fills.
// Viewport points run 0..1 with y up; screen points are pixels with y up; the z of
// either is the depth in front of the camera, in world units.
#include "engine/math/Math.h"
#include "engine/render/Ray.h"

namespace wn {

class Camera3D {
  public:
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;

    // The pixel size of the viewport; sets the aspect.
    void setViewport(int widthPx, int heightPx);
    Vec2 viewportSize() const { return {float(width_), float(height_)}; }
    float aspect() const { return aspect_; }

    Vec3 forward() const { return rotation.rotate({0, 0, 1}); }
    Vec3 up() const { return rotation.rotate({0, 1, 0}); }
    Vec3 right() const { return rotation.rotate({1, 0, 0}); }

    // World to the usual right-handed view space (looking down -z), and its projection.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // World to the camera's own axes: x right, y up, z depth ahead.
    Vec3 toCameraSpace(Vec3 world) const;
    Vec3 fromCameraSpace(Vec3 local) const;
    // Camera space to viewport (x, y in 0..1, z = depth). Depth must be positive.
    Vec3 cameraToViewport(Vec3 local) const;

    Vec3 worldToViewport(Vec3 world) const;
    Vec3 viewportToWorld(Vec3 viewport) const;
    Vec3 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec3 screen) const;
    // Rays start on the near plane.
    Ray viewportPointToRay(Vec2 viewport) const;
    Ray screenPointToRay(Vec2 screen) const;

  private:
    float tanHalf() const;
    int width_ = 1920, height_ = 1080;
    float aspect_ = 16.0f / 9.0f;
};

} // namespace wn
