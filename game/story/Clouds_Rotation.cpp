/*
 * Saves up frame time and spends it in one turn per step, asking to be woken when the next is due.
 */
#include "game/story/Clouds_Rotation.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void Clouds_Rotation::update() {
    if (Speed == 0) return;
    pending_ += time().deltaTime;
    // The tiny slack keeps rounding in the summed frame times from putting off a turn that is due.
    if (pending_ + 1e-9 < kStep) {
        context().frames.wakeIn(kStep - pending_);
        return;
    }
    transform().setRotation(wn::Quat::axisAngle({0, 1, 0}, Speed * float(pending_)) * transform().rotation());
    pending_ = 0;
    context().frames.wakeIn(kStep);
}
