#pragma once
// The combined layout numbers of an object, from every LayoutSource on it.
#include "engine/math/Math.h"

namespace wn {

class SceneObject;

class LayoutUtility {
  public:
    // axis 0: width, 1: height.
    static float minSize(const SceneObject& obj, int axis);
    // Never below the minimum.
    static float preferredSize(const SceneObject& obj, int axis);
    static float flexibleSize(const SceneObject& obj, int axis);
    // Whether a LayoutElement asks the parent's group to leave this object alone.
    static bool ignoresLayout(const SceneObject& obj);

  private:
    enum class Property { Min, Preferred, Flexible };
    static float property(const SceneObject& obj, int axis, Property p, float fallback);
};

} // namespace wn
