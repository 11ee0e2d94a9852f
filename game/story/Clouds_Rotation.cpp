#include "game/story/Clouds_Rotation.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void Clouds_Rotation::update() {
    if (Speed == 0) return;
    // The clouds turn a few degrees a second: ten steps a second keep them
    // smooth enough without holding an idle room at the display's rate.
    context().frames.wakeIn(0.1);
    transform().setRotation(wn::Quat::axisAngle({0, 1, 0}, Speed * float(time().deltaTime)) *
                            transform().rotation());
}
