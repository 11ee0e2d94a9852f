#pragma once
// Fades and locks a whole subtree at once: alpha multiplies into every graphic
// below, interactable = false turns every button and toggle below inert (they
// still catch the pointer), blocksRaycasts = false lets the pointer pass through
// the subtree to whatever lies behind it.
#include "engine/scene/Component.h"

namespace wn {

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts a fresh chain: groups above this one are not taken into account.
    bool ignoreParentGroups = false;

    void setAlpha(float a) { alpha = clamp01(a); }

    // The combined state of the groups on obj and above it.
    static float alphaOf(const SceneObject& obj);
    static bool interactableAt(const SceneObject& obj);
    static bool blocksRaycastsAt(const SceneObject& obj);
};

} // namespace wn
