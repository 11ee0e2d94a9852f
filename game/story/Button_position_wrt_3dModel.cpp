#include "game/story/Button_position_wrt_3dModel.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

void Button_position_wrt_3dModel::start() {
    if (wn::RectTransform* rt = rectTransform()) button_position = rt->anchorMin;
    pin();
}

void Button_position_wrt_3dModel::lateUpdate() {
    pin();
}

void Button_position_wrt_3dModel::pin() {
    wn::RectTransform* rt = rectTransform();
    if (!rt || (!target && !point)) return;
    wn::Camera* cam = wn::Camera::main(scene());
    if (!cam) return;
    wn::Vec3 world = target ? target->transform().position() : *point;
    wn::Vec3 v = cam->worldToViewportPoint(world);
    // Kept inside the screen (clear of the top and bottom bars) so an offered
    // task can always be tapped, even when its spot is at the edge of the view.
    rt->anchorMin = rt->anchorMax = {std::clamp(v.x, kMargin.x, 1 - kMargin.x),
                                     std::clamp(v.y, kMargin.y, 1 - kMargin.y * 1.4f)};
}
