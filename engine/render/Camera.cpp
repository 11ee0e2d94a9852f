/*
 * Takes a Camera3D snapshot of the object's transform and lens settings on each call, and picks
 * the scene's main camera.
 */
#include "engine/render/Camera.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace wn {

Vec2 Camera::screenSize() const {
    const EngineContext& ctx = context();
    // A renderer without a width yet falls through to the context's screen size.
    if (ctx.renderer && ctx.renderer->width() > 0) return ctx.renderer->size();
    return {float(ctx.screenWidth), float(ctx.screenHeight)};
}

Camera3D Camera::camera3D() const {
    Camera3D c;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.fieldOfView = fieldOfView;
    c.nearClip = nearClip;
    c.farClip = farClip;
    Vec2 s = screenSize();
    c.setViewport(int(s.x), int(s.y));
    return c;
}

Camera* Camera::main(const Scene& scene) {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : scene.findObjectsOfType<Camera>()) {
        // Strict less-than keeps the first found on equal depths; a tagged camera at depth 5 still
        // beats an untagged one at -1.
        if (c->object().tag() == "MainCamera" && (!tagged || c->depth < tagged->depth)) tagged = c;
        if (!any || c->depth < any->depth) any = c;
    }
    return tagged ? tagged : any;
}

} // namespace wn
