/*
 * Converts points between world, camera, viewport and screen space, and turns viewport points into
 * rays. World points pass through camera space, where z is depth, and the screen versions only
 * scale by the pixel size around the viewport ones. setViewport must follow each resize, since the
 * aspect is stored.
 */
#include "engine/render/Camera3D.h"

#include <cmath>

namespace wn {

void Camera3D::setViewport(int widthPx, int heightPx) {
    width_ = std::max(1, widthPx);
    height_ = std::max(1, heightPx);
    aspect_ = float(width_) / float(height_);
}

float Camera3D::tanHalf() const {
    // Keeps the tangent positive and finite; at 0 degrees the viewport divisions would divide by
    // zero.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return std::tan(fov * kDegToRad * 0.5f);
}

Mat4 Camera3D::viewMatrix() const {
    // Our forward is +z; the projection below expects -z, hence the flip.
    Mat4 worldToCamera = (Mat4::translate(position) * Mat4::rotate(rotation)).inverse();
    return Mat4::scale({1, 1, -1}) * worldToCamera;
}

Mat4 Camera3D::projectionMatrix() const {
    return Mat4::perspective(fieldOfView, aspect_, nearClip, farClip);
}

Vec3 Camera3D::toCameraSpace(Vec3 world) const {
    return rotation.inverse().rotate(world - position);
}

Vec3 Camera3D::fromCameraSpace(Vec3 local) const {
    return position + rotation.rotate(local);
}

Vec3 Camera3D::cameraToViewport(Vec3 c) const {
    float t = tanHalf();
    // Only the divisor is nudged off zero, keeping its sign; the returned depth stays exact. With
    // 90 degrees and aspect 1, (1, 0, 2) gives x = 1 / 2 * 0.5 + 0.5 = 0.75.
    float z = std::fabs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
    return {c.x / (z * t * aspect_) * 0.5f + 0.5f, c.y / (z * t) * 0.5f + 0.5f, c.z};
}

Vec3 Camera3D::worldToViewport(Vec3 world) const {
    return cameraToViewport(toCameraSpace(world));
}

Vec3 Camera3D::viewportToWorld(Vec3 v) const {
    float t = tanHalf();
    Vec3 local{(v.x * 2 - 1) * t * aspect_ * v.z, (v.y * 2 - 1) * t * v.z, v.z};
    return fromCameraSpace(local);
}

Vec3 Camera3D::worldToScreen(Vec3 world) const {
    Vec3 v = worldToViewport(world);
    return {v.x * float(width_), v.y * float(height_), v.z};
}

Vec3 Camera3D::screenToWorld(Vec3 s) const {
    return viewportToWorld({s.x / float(width_), s.y / float(height_), s.z});
}

Ray Camera3D::viewportPointToRay(Vec2 v) const {
    float t = tanHalf();
    Vec3 local{(v.x * 2 - 1) * t * aspect_, (v.y * 2 - 1) * t, 1};
    Ray r;
    r.direction = rotation.rotate(local).normalized();
    // Scales the unnormalised local, whose z is 1, so the origin's depth is exactly nearClip even
    // towards the corners.
    r.origin = fromCameraSpace(local * nearClip);
    return r;
}

Ray Camera3D::screenPointToRay(Vec2 s) const {
    return viewportPointToRay({s.x / float(width_), s.y / float(height_)});
}

} // namespace wn
