#include "game/story/Clouds_Rotation.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void Clouds_Rotation::update() {
    if (Speed == 0) return;
    transform().setRotation(wn::Quat::axisAngle({0, 1, 0}, Speed * float(time().deltaTime)) *
                            transform().rotation());
}
