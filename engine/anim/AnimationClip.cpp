/*
 * Builds clips, both by hand through tracks and events and from ready-made recipes. Each recipe
 * creates a local clip, adds one track at the given path, chains its keys and returns the clip by
 * value. An interpolation passed with a key shapes the stretch from that key to the next, so
 * closing keys leave it out.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace wn {

AnimationClip::AnimationClip(std::string n, float d, bool l) : name(std::move(n)), duration(d), loop(l) {}

AnimationTrack& AnimationClip::addTrack(std::string path, AnimatedProperty property) {
    tracks.emplace_back(std::move(path), property);
    return tracks.back();
}

AnimationTrack& AnimationClip::addCustomTrack(std::string path, PropertySetter setter) {
    tracks.emplace_back(std::move(path), AnimatedProperty::Custom, std::move(setter));
    return tracks.back();
}

AnimationClip& AnimationClip::addEvent(float time, std::string eventName) {
    // Searching for the first later event puts an equal time after those already there, so
    // simultaneous events fire in the order they were added.
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(it, {time, std::move(eventName)});
    return *this;
}

AnimationClip AnimationClip::pop(std::string path, float duration, float peak) {
    AnimationClip c("Pop", duration);
    c.addTrack(std::move(path), AnimatedProperty::ScaleUniform)
        .key(0, 0, Interpolation::EaseInOut)
        .key(duration * 0.6f, peak, Interpolation::EaseInOut)
        .key(duration, 1);
    return c;
}

AnimationClip AnimationClip::shake(std::string path, float duration, float amplitude, int swings,
                                   float baseX) {
    AnimationClip c("Shake", duration);
    // At least one swing means steps is 3 or more, so the division by steps - 1 below cannot hit
    // zero.
    swings = std::max(1, swings);
    auto& t = c.addTrack(std::move(path), AnimatedProperty::PositionX);
    int steps = swings * 2 + 1;
    t.key(0, baseX, Interpolation::EaseInOut);
    for (int i = 1; i < steps; ++i) {
        // With 2 swings and amplitude 20, steps is 5: the offsets are +20, -15, +10 and -5 at
        // fifths of the duration, and the closing key returns to baseX.
        float fade = 1.0f - float(i - 1) / float(steps - 1);
        float side = i % 2 ? 1.0f : -1.0f;
        t.key(duration * float(i) / float(steps), baseX + side * amplitude * fade, Interpolation::EaseInOut);
    }
    t.key(duration, baseX);
    return c;
}

AnimationClip AnimationClip::flip(std::string path, float duration, std::string midEvent) {
    AnimationClip c("Flip", duration);
    c.addTrack(std::move(path), AnimatedProperty::ScaleX)
        .key(0, 1, Interpolation::EaseInOut)
        .key(duration * 0.5f, 0, Interpolation::EaseInOut)
        .key(duration, 1);
    if (!midEvent.empty()) c.addEvent(duration * 0.5f, std::move(midEvent));
    return c;
}

AnimationClip AnimationClip::fade(std::string path, PropertySetter setter, float from, float to,
                                  float duration) {
    AnimationClip c("Fade", duration);
    c.addCustomTrack(std::move(path), std::move(setter)).key(0, from).key(duration, to);
    return c;
}

AnimationClip AnimationClip::glowPulse(std::string path, PropertySetter setter, float low, float high,
                                       float period) {
    // The loop starts and ends on low, so the wrap shows no jump.
    AnimationClip c("GlowPulse", period, true);
    c.addCustomTrack(std::move(path), std::move(setter))
        .key(0, low, Interpolation::EaseInOut)
        .key(period * 0.5f, high, Interpolation::EaseInOut)
        .key(period, low);
    return c;
}

} // namespace wn
