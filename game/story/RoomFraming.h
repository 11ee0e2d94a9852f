#pragma once
// Where the room camera stands on a screen of a given shape. The authored camera
// gives the direction it looks from (yaw, pitch) and the lens; the distance is
// chosen so that the whole room (its floor and walls) fits in the part of the
// screen the heads-up bars leave free, whatever the window's shape: a tall phone
// sees the room from further away instead of losing its sides, a landscape
// window instead of losing its back corner under the title.
#include "engine/math/Math.h"

#include <span>

struct LocationCamera;

class RoomFraming {
  public:
    // Reference units (1080 x 1920 canvas) the room's heads-up bars take: the key
    // counter, title and progress pill at the top, the price badge and play
    // button at the bottom, and a little air at the sides.
    static constexpr float kTopBar = 400, kBottomBar = 280, kSideMargin = 24;

    struct Shot {
        float fieldOfView = 45; // vertical, degrees
        float distance = 10;    // from the camera's target
    };
    // The free rectangle in viewport fractions (0..1, y up).
    struct Area {
        float left = 0, right = 1, bottom = 0, top = 1;
        bool contains(wn::Vec2 v) const { return v.x >= left && v.x <= right && v.y >= bottom && v.y <= top; }
    };

    // Phones look through `fov`, tablets through the wider `tablet_fov`; phones
    // taller than 9:16 widen the lens so the sideways view stays that of 9:16;
    // landscape windows keep the phone's lens up and down.
    static float fieldOfViewFor(const LocationCamera& camera, float aspect);
    static Area freeArea(int screenWidth, int screenHeight);
    // The nearest distance at which every point lies in the free area, seen from
    // the camera's yaw and pitch; the authored distance when nothing is given.
    static Shot frame(const LocationCamera& camera, std::span<const wn::Vec3> points, int screenWidth,
                      int screenHeight, float nearClip);
    // The camera's offset from its target for a yaw and pitch (degrees) and distance.
    static wn::Vec3 offsetFor(float yawDeg, float pitchDeg, float distance);
};
