/*
 * Turns keyframes into a value for a moment in time and writes that value to a scene object. key()
 * keeps the list sorted, which both searches rely on. evaluate() only computes and apply() only
 * writes, so the caller chooses the time and the target object.
 */
#include "engine/anim/AnimationTrack.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wn {

AnimationTrack::AnimationTrack(std::string p, AnimatedProperty prop, PropertySetter s)
    : path(std::move(p)), property(prop), setter(std::move(s)) {}

AnimationTrack& AnimationTrack::key(float time, float value, Interpolation interpolation) {
    // The search yields the first key not earlier than time; an exact match is overwritten, so two
    // keys added here never share a time.
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time)
        *it = {time, value, interpolation};
    else
        keys.insert(it, {time, value, interpolation});
    return *this;
}

float AnimationTrack::evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns above leave time strictly inside the range, so next is neither the first
    // key nor the end, and next - 1 is valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    // The earlier key decides how the whole stretch is shaped.
    switch (a.interpolation) {
    case Interpolation::Constant:
        return a.value;
    case Interpolation::EaseInOut:
        // Smoothstep: flat at both ends, so u = 0.25 becomes 0.0625 * 2.5 = 0.156, while 0.5 stays
        // 0.5.
        u = u * u * (3 - 2 * u);
        break;
    case Interpolation::Linear:
        break;
    }
    return a.value + (b.value - a.value) * u;
}

void AnimationTrack::apply(SceneObject& target, float value) const {
    Transform& t = target.transform();
    switch (property) {
    case AnimatedProperty::ScaleUniform:
        t.setLocalScale(value);
        break;
    case AnimatedProperty::ScaleX: {
        // The other axes are read back, so separate x and y tracks can drive the same object.
        Vec3 s = t.localScale();
        t.setLocalScale(Vec3{value, s.y, s.z});
        break;
    }
    case AnimatedProperty::ScaleY: {
        Vec3 s = t.localScale();
        t.setLocalScale(Vec3{s.x, value, s.z});
        break;
    }
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY: {
        bool x = property == AnimatedProperty::PositionX;
        if (RectTransform* r = target.rectTransform()) {
            (x ? r->anchoredPosition.x : r->anchoredPosition.y) = value;
        } else {
            Vec3 p = t.localPosition();
            (x ? p.x : p.y) = value;
            t.setLocalPosition(p);
        }
        break;
    }
    case AnimatedProperty::RotationZ: {
        Quat q = t.localRotation();
        // A flat 2D rotation is rebuilt directly: going through Euler angles would
        // let a half turn come back as x and y flips.
        if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
            t.setLocalEulerAngles({0, 0, value});
        } else {
            Vec3 e = t.localEulerAngles();
            t.setLocalEulerAngles({e.x, e.y, value});
        }
        break;
    }
    case AnimatedProperty::Active: {
        bool active = value >= 0.5f;
        // Set only on a change, as a held value arrives here again on each pose.
        if (target.activeSelf() != active) target.setActive(active);
        break;
    }
    case AnimatedProperty::Custom:
        // Calling an empty std::function would throw, so a custom track without a setter does
        // nothing.
        if (setter) setter(target, value);
        break;
    }
}

} // namespace wn
