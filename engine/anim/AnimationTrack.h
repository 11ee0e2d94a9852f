#pragma once
// One animated property of one object of an animator's subtree: a child path
// ("" is the animator's own object), the property and its keyframes.
#include <functional>
#include <string>
#include <vector>

namespace wn {

class SceneObject;

// How the value moves from a keyframe to the next one.
enum class Interpolation { Linear, EaseInOut, Constant };

struct Keyframe {
    float time = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::Linear;
};

enum class AnimatedProperty {
    ScaleUniform, // local scale x, y and z together
    ScaleX,
    ScaleY,
    PositionX, // anchored position on UI objects, local position elsewhere
    PositionY,
    RotationZ, // degrees
    Active,    // a value of 0.5 or more means active
    Custom,    // written through the track's setter (alpha, colour, fill...)
};

using PropertySetter = std::function<void(SceneObject&, float)>;

class AnimationTrack {
  public:
    AnimationTrack(std::string path, AnimatedProperty property, PropertySetter setter = {});

    std::string path;
    AnimatedProperty property;
    PropertySetter setter;
    std::vector<Keyframe> keys; // kept sorted by time

    // Adds a keyframe in time order (a key at an existing time replaces it).
    AnimationTrack& key(float time, float value, Interpolation interpolation = Interpolation::Linear);
    // The value at a clip time; before the first key it holds the first value,
    // after the last key the last one.
    float evaluate(float time) const;
    // Writes a value to the property on the target object.
    void apply(SceneObject& target, float value) const;
};

} // namespace wn
