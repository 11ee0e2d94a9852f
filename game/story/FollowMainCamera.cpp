#include "game/story/FollowMainCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void FollowMainCamera::follow() {
    wn::Camera* cam = wn::Camera::main(scene());
    if (!cam) return;
    wn::Vec3 at = cam->transform().position();
    // Moved only when the camera has: a still room keeps the same picture.
    if ((transform().position() - at).length() > 1e-4f) transform().setPosition(at);
}
