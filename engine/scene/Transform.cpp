/*
 * Computes world placement and UI rectangles by walking up the parent chain on each call. Nothing
 * is cached, so moving an ancestor shows in the next read. World reads and writes of position go
 * through the virtual localPosition and setLocalPosition, which RectTransform derives from
 * anchors, pivot and the parent's rectangle instead of the stored vector.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace wn {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = localMatrix();
    for (Transform* p = parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(localPosition()) : localPosition();
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent())
        q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse must stand on the left;
    // quaternion products don't commute.
    localRotation_ = p ? p->rotation().inverse() * world : world;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate below a rotated
// object with uneven scale.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent())
        s = Vec3::scale(s, p->localScale_);
    return s;
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 f = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (f.lengthSq() < 1e-12f) return;
    setRotation(Quat::lookRotation(f, up));
}

Rect RectTransform::parentRect() const {
    Transform* p = parent();
    RectTransform* pr = p ? p->asRect() : nullptr;
    return pr ? pr->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Rect pr = parentRect();
    Vec2 refMin = pr.min() + Vec2::scale(anchorMin, pr.size());
    Vec2 refMax = pr.min() + Vec2::scale(anchorMax, pr.size());
    // With anchors 0 and 1 across a 200-unit parent, a sizeDelta of -20 gives a width of 180;
    // pivot 0.5 then puts the left edge at -90.
    Vec2 size = (refMax - refMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec3 RectTransform::localPosition() const {
    Rect pr = parentRect();
    Vec2 refMin = pr.min() + Vec2::scale(anchorMin, pr.size());
    Vec2 refMax = pr.min() + Vec2::scale(anchorMax, pr.size());
    Vec2 anchorRef = refMin + Vec2::scale(refMax - refMin, pivot);
    Vec2 p = anchorRef + anchoredPosition;
    return {p.x, p.y, z_};
}

void RectTransform::setLocalPosition(Vec3 p) {
    Vec3 cur = localPosition();
    // Anchors and parent stay fixed, so anchoredPosition moves the local position one to one and
    // adding the difference lands exactly on p.
    anchoredPosition += Vec2{p.x - cur.x, p.y - cur.y};
    z_ = p.z;
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition - Vec2::scale(sizeDelta, pivot);
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + Vec2::scale(sizeDelta, Vec2{1, 1} - pivot);
}
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    // Shifting by the pivot's far share keeps offsetMax in place: with pivot 0.5 and offsets -50
    // and 50, setting the minimum to 0 gives sizeDelta 50 and position 25, so the maximum is still
    // 50.
    anchoredPosition += Vec2::scale(offset, Vec2{1, 1} - pivot);
}
void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vec2::scale(offset, pivot);
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    setOffsetMin({0, 0});
    setOffsetMax({0, 0});
}

void RectTransform::setSize(Vec2 s) {
    Rect pr = parentRect();
    Vec2 anchorSpan = Vec2::scale(anchorMax - anchorMin, pr.size());
    // sizeDelta holds only what exceeds the anchor span, so size 150 over a span of 200 stores
    // -50.
    sizeDelta = s - anchorSpan;
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Mat4 m = localToWorldMatrix();
    out[0] = m.transformPoint({r.x, r.y, 0});
    out[1] = m.transformPoint({r.x, r.y + r.h, 0});
    out[2] = m.transformPoint({r.x + r.w, r.y + r.h, 0});
    out[3] = m.transformPoint({r.x + r.w, r.y, 0});
}

Rect RectTransform::worldRect() const {
    Vec3 c[4];
    worldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::containsWorldPoint(Vec2 p) const {
    // Testing in local space respects rotation, where worldRect would also accept points outside a
    // turned rectangle.
    Vec3 local = inverseTransformPoint({p.x, p.y, 0});
    return rect().contains(local.xy());
}

} // namespace wn
