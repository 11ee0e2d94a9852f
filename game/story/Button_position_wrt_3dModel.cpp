#include "game/story/Button_position_wrt_3dModel.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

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
    rt->anchorMin = rt->anchorMax = {v.x, v.y};
}
