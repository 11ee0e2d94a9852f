#pragma once
// A timeline: tracks of keyframed properties and named events, played by an
// Animator state. Clips are plain data, shared by every animator that uses them.
#include "engine/anim/AnimationTrack.h"

#include <string>
#include <vector>

namespace wn {

struct AnimationEvent {
    float time = 0;
    std::string name; // delivered to onAnimationEvent of the animator object's components
};

class AnimationClip {
  public:
    AnimationClip() = default;
    AnimationClip(std::string name, float duration, bool loop = false);

    std::string name;
    float duration = 1; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // kept sorted by time

    // The returned track stays valid until the next track is added.
    AnimationTrack& addTrack(std::string path, AnimatedProperty property);
    AnimationTrack& addCustomTrack(std::string path, PropertySetter setter);
    AnimationClip& addEvent(float time, std::string name);

    // Common motions, each on the object at `path`.
    // Grows from nothing past full size and settles at 1 (0 -> peak -> 1).
    static AnimationClip pop(std::string path = {}, float duration = 0.3f, float peak = 1.15f);
    // Swings left and right around baseX with a fading amplitude.
    static AnimationClip shake(std::string path = {}, float duration = 0.4f, float amplitude = 20.0f,
                               int swings = 4, float baseX = 0.0f);
    // Turns the face edge-on and back (scale x 1 -> 0 -> 1); the optional event
    // fires at the edge-on moment, when a new face can be swapped in unseen.
    static AnimationClip flip(std::string path = {}, float duration = 0.4f, std::string midEvent = {});
    // Moves a custom property (usually alpha) from one value to another.
    static AnimationClip fade(std::string path, PropertySetter setter, float from, float to,
                              float duration = 0.3f);
    // A looping soft pulse of a custom property between low and high.
    static AnimationClip glowPulse(std::string path, PropertySetter setter, float low = 0.4f,
                                   float high = 1.0f, float period = 1.2f);
};

} // namespace wn
