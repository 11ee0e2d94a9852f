#pragma once
// The room camera: follows its target with smoothing and orbits it while the
// player drags on the room (not on a button or panel). The vertical angle stays
// between a floor and a ceiling angle so the camera never dips under the floor
// or flips over the top. No zoom.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class OrbitCamera : public wn::Component {
  public:
    wn::Ref<wn::SceneObject> target;
    bool follow = true;
    float smoothing = 0.2f; // 0..1 per frame
    bool orbit = true;
    float rotationSpeed = 0.25f; // degrees per reference pixel
    int orbitButton = 0;         // 0 left (the primary pointer), 1 right, 2 middle
    float minPitch = 10, maxPitch = 75;
    // Added round the up axis on top of the player's orbit (the closing sweep).
    float sweepYaw = 0;

    void start() override;
    void lateUpdate() override;
    // While the player drags or the camera has not reached its place.
    bool wantsFrames() const override { return dragging_ || moving_; }

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Puts the camera at once where it is heading (after a build or in tests).
    void snap();
    // Orbits by a pointer movement in reference pixels, as a drag would.
    void orbitBy(wn::Vec2 referenceDelta);

  private:
    wn::Vec3 offsetFor(float yaw, float pitch) const;
    float yaw_ = 0, pitch_ = 30, distance_ = 10;
    bool dragging_ = false;
    bool moving_ = false;
    bool started_ = false;
};
