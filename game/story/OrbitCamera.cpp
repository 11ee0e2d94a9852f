#include "game/story/OrbitCamera.h"

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

void OrbitCamera::start() {
    if (started_) return;
    started_ = true;
    if (!target) {
        wn::log::error("OrbitCamera on " + object().path() + " has no target");
        return;
    }
    // The authored offset, kept as angles so the vertical clamp is exact.
    wn::Vec3 o = transform().position() - target->transform().position();
    distance_ = std::max(0.01f, o.length());
    pitch_ = std::asin(std::clamp(o.y / distance_, -1.0f, 1.0f)) / wn::kDegToRad;
    yaw_ = std::atan2(-o.x, -o.z) / wn::kDegToRad;
    pitch_ = std::clamp(pitch_, minPitch, maxPitch);
}

wn::Vec3 OrbitCamera::offsetFor(float yaw, float pitch) const {
    float y = yaw * wn::kDegToRad, p = pitch * wn::kDegToRad;
    return {-std::sin(y) * std::cos(p) * distance_, std::sin(p) * distance_,
            -std::cos(y) * std::cos(p) * distance_};
}

void OrbitCamera::orbitBy(wn::Vec2 d) {
    yaw_ += d.x * rotationSpeed;
    pitch_ = std::clamp(pitch_ - d.y * rotationSpeed, minPitch, maxPitch);
}

void OrbitCamera::snap() {
    start();
    if (!target) return;
    wn::Vec3 t = target->transform().position();
    transform().setPosition(t + offsetFor(yaw_ + sweepYaw, pitch_));
    transform().setRotation(wn::Quat::lookRotation(t - transform().position()));
}

void OrbitCamera::lateUpdate() {
    if (!target) return;
    wn::Input* in = context().input;
    if (orbit && orbitButton == 0 && in) {
        // A drag that began on a button or panel belongs to the UI, not the room.
        if (in->pointerPressedThisFrame()) dragging_ = !in->isPointerOverUi();
        if (!in->pointerHeld()) dragging_ = false;
        if (dragging_ && !in->pointerPressedThisFrame()) {
            float toReference = 1080.0f / float(std::max(1, context().screenWidth));
            // Screen y is up: dragging up tilts the camera down towards the floor.
            orbitBy({in->pointerDelta().x * toReference, -in->pointerDelta().y * toReference});
        }
    }
    wn::Vec3 t = target->transform().position();
    wn::Vec3 goal = t + offsetFor(yaw_ + sweepYaw, pitch_);
    wn::Vec3 from = transform().position() - t, to = goal - t;
    if (!follow) return;
    // Arrived: stand exactly on the goal, so a still room draws the same picture
    // every frame and the idle main loop can stop presenting it.
    if ((goal - transform().position()).length() < 1e-3f) {
        transform().setPosition(goal);
        transform().setRotation(wn::Quat::lookRotation(t - goal));
        return;
    }
    // Spherical interpolation of the offset: direction and length move together.
    float lf = from.length(), lt = to.length();
    wn::Vec3 df = lf > 1e-5f ? from * (1 / lf) : to, dt = lt > 1e-5f ? to * (1 / lt) : from;
    float cosA = std::clamp(wn::Vec3::dot(df, dt), -1.0f, 1.0f);
    float angle = std::acos(cosA);
    wn::Vec3 dir;
    float s = smoothing;
    if (angle < 1e-4f)
        dir = wn::Vec3::lerp(df, dt, s);
    else
        dir =
            df * (std::sin((1 - s) * angle) / std::sin(angle)) + dt * (std::sin(s * angle) / std::sin(angle));
    wn::Vec3 offset = dir.normalized() * wn::lerp(lf, lt, s);
    moving_ = (offset - to).length() > 1e-3f;
    transform().setPosition(t + offset);
    transform().setRotation(wn::Quat::lookRotation(t - transform().position()));
}
