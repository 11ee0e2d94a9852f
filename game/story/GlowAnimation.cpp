#include "game/story/GlowAnimation.h"

void GlowAnimation::update() {
    wn::Transform& t = transform();
    float degrees = t.rotation().z + 2.0f * time().deltaTime;
    // About the object's own z axis.
    t.setLocalRotation(t.localRotation() * wn::Quat::euler({0, 0, degrees}));
}
