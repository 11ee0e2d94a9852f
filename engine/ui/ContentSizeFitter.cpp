/*
 * Asks LayoutUtility for the minimum or preferred size on one axis and applies it, leaving
 * unconstrained axes alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutUtility.h"

namespace wn {

void ContentSizeFitter::fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = rectTransform();
    if (mode == FitMode::Unconstrained || !rt) return;
    float s = mode == FitMode::MinSize ? LayoutUtility::minSize(object(), axis)
                                       : LayoutUtility::preferredSize(object(), axis);
    // Starts from the current size because setSize writes both axes; the other one must pass
    // through unchanged.
    Vec2 size = rt->size();
    if (axis == 0)
        size.x = s;
    else
        size.y = s;
    rt->setSize(size);
}

} // namespace wn
