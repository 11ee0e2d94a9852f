/*
 * Finds how far the room camera must stand from its target for a set of points to land in the
 * screen area the bars leave free. frame() takes the lens from fieldOfViewFor() and the rectangle
 * from freeArea(), then bisects the distance along the authored direction, testing each candidate
 * with a temporary Camera3D. Nothing is kept between calls.
 */
#include "game/story/RoomFraming.h"

#include "engine/render/Camera3D.h"
#include "engine/ui/Canvas.h"
#include "game/story/LocationData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPhoneAspect = 9.0f / 16.0f;
constexpr float kTabletAspect = 0.7f; // portrait screens wider than this are tablets

} // namespace

float RoomFraming::fieldOfViewFor(const LocationCamera& c, float aspect) {
    if (aspect > 1) return c.fov;
    // The sideways view follows tan(fov / 2) * aspect, so the tangent grows as the screen narrows:
    // at aspect 0.45 by 0.5625 / 0.45 = 1.25.
    if (aspect > kTabletAspect) return c.tablet_fov;
    if (aspect < kPhoneAspect)
        return 2 * std::atan(std::tan(c.fov * 0.5f * wn::kDegToRad) * kPhoneAspect / aspect) / wn::kDegToRad;
    return c.fov;
}

RoomFraming::Area RoomFraming::freeArea(int w, int h) {
    // A window of zero size would otherwise divide by zero below.
    w = std::max(1, w);
    h = std::max(1, h);
    const float scale = wn::Canvas::scaleFor({float(w), float(h)}, wn::Canvas::kReferenceResolution);
    Area a;
    // Turns reference units into fractions of the screen. At 1080 x 1920 and scale 1 the bottom
    // edge is 280 / 1920 = 0.146 and the top 1 - 400 / 1920 = 0.792.
    a.left = kSideMargin * scale / float(w);
    a.right = 1 - a.left;
    a.bottom = kBottomBar * scale / float(h);
    a.top = 1 - kTopBar * scale / float(h);
    return a;
}

wn::Vec3 RoomFraming::offsetFor(float yawDeg, float pitchDeg, float distance) {
    float yaw = yawDeg * wn::kDegToRad, pitch = pitchDeg * wn::kDegToRad;
    return {-std::sin(yaw) * std::cos(pitch) * distance, std::sin(pitch) * distance,
            -std::cos(yaw) * std::cos(pitch) * distance};
}

RoomFraming::Shot RoomFraming::frame(const LocationCamera& c, std::span<const wn::Vec3> points, int w, int h,
                                     float nearClip) {
    Shot shot;
    shot.fieldOfView = fieldOfViewFor(c, float(std::max(1, w)) / float(std::max(1, h)));
    shot.distance = c.distance;
    if (points.empty()) return shot;
    const Area area = freeArea(w, h);
    wn::Camera3D cam;
    cam.fieldOfView = shot.fieldOfView;
    cam.nearClip = nearClip;
    cam.setViewport(w, h);
    auto fits = [&](float distance) {
        wn::Vec3 offset = offsetFor(c.yaw, c.pitch, distance);
        cam.position = c.target + offset;
        cam.rotation = wn::Quat::lookRotation(-offset);
        for (wn::Vec3 p : points) {
            wn::Vec3 v = cam.worldToViewport(p);
            // A point at or behind the near plane has no usable screen position, so depth is
            // tested first.
            if (v.z <= nearClip || !area.contains(v.xy())) return false;
        }
        return true;
    };
    // Further away everything draws together towards the target, so the
    // points that fit stay fitting: halve the gap between a near distance that
    // does not fit and a far one that does.
    float lo = 0.5f, hi = 400;
    // If even the far limit does not fit, the authored distance stands.
    if (!fits(hi)) return shot;
    for (int i = 0; i < 40; ++i) {
        float mid = (lo + hi) / 2;
        (fits(mid) ? hi : lo) = mid;
    }
    // hi has passed the test at every step, while lo has not, so hi is the one to return.
    shot.distance = hi;
    return shot;
}
