#pragma once
// A 3D camera on a scene object: looks along the object's forward from its
// world position. Screen points are pixels of the drawing surface with y up.
#include "engine/render/Camera3D.h"
#include "engine/scene/Component.h"

namespace wn {

class Scene;

enum class CameraClear { SolidColor, Nothing };

class Camera : public Component {
  public:
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color clearColor = Color::rgb(0xBFE3F5);
    float depth = 0;            // cameras draw from the lowest depth up
    uint32_t cullingMask = ~0u; // layers drawn: bit (1 << layer)
    // The world (meshes of order 0 and up) is the renderer's kept layer over the
    // backdrop: while it draws the same, only the backdrop is rasterised again.
    bool keepWorldLayer = false;

    // The camera as it stands this moment, sized to the drawing surface.
    Camera3D camera3D() const;
    Vec2 screenSize() const;

    Ray screenPointToRay(Vec2 screen) const { return camera3D().screenPointToRay(screen); }
    Ray viewportPointToRay(Vec2 viewport) const { return camera3D().viewportPointToRay(viewport); }
    Vec3 worldToViewportPoint(Vec3 world) const { return camera3D().worldToViewport(world); }
    Vec3 viewportToWorldPoint(Vec3 viewport) const { return camera3D().viewportToWorld(viewport); }
    Vec3 worldToScreenPoint(Vec3 world) const { return camera3D().worldToScreen(world); }
    Vec3 screenToWorldPoint(Vec3 screen) const { return camera3D().screenToWorld(screen); }

    // The scene's main camera: the enabled one tagged "MainCamera" (lowest depth
    // first), else the enabled camera of lowest depth; null without any.
    static Camera* main(const Scene& scene);
};

} // namespace wn
