/*
 * Combines group settings by walking from an object up to its root: alphas multiply, while one
 * false flag switches the result off. Disabled groups are skipped, and without groups the results
 * are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

namespace wn {

namespace {
template <class F> void forEachGroupUp(const SceneObject& obj, F&& f) {
    for (const SceneObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (auto* g : o->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            // Stops only after this object's remaining groups have been visited, so sibling groups
            // still count whatever their order.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::alphaOf(const SceneObject& obj) {
    float a = 1;
    forEachGroupUp(obj, [&](const CanvasGroup& g) { a *= clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::interactableAt(const SceneObject& obj) {
    bool on = true;
    forEachGroupUp(obj, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& obj) {
    bool on = true;
    forEachGroupUp(obj, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

} // namespace wn
