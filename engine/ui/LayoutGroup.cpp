/*
 * Gathers the children a group arranges and translates offsets from its top-left corner into
 * anchors, sizes and positions. The horizontal input pass refills rectChildren_, derived groups
 * store their totals through setLayoutInputForAxis, and their placing passes use startOffset and
 * setChildAlongAxis. Axis 0 is horizontal and 1 vertical throughout.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutUtility.h"

namespace wn {

RectTransform& LayoutGroup::rect() const {
    return *object().rectTransform();
}

void LayoutGroup::calculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (auto& ch : object().children()) {
        if (!ch->activeInHierarchy() || ch->isPendingDestroy()) continue;
        RectTransform* rt = ch->rectTransform();
        if (!rt || LayoutUtility::ignoresLayout(*ch)) continue;
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::setLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    return axis == 0 ? horizontalFraction(childAlignment) : verticalFractionFromTop(childAlignment);
}

float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = axis == 0 ? rect().size().x : rect().size().y;
    float surplus = available - required;
    // With 300 available, content of 180, padding of 10 on both sides and a centred fraction of
    // 0.5, the start is 10 + 100 * 0.5 = 60. Overflowing content makes the surplus negative and
    // moves the start back.
    return (axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

float LayoutGroup::currentSize(const RectTransform& child, int axis) {
    Vec2 s = child.size();
    return axis == 0 ? s.x : s.y;
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, std::optional<float> size) {
    float s = size ? *size : currentSize(child, axis);
    if (axis == 0) {
        // Measured from the left edge.
        child.anchorMin.x = 0;
        child.anchorMax.x = 0;
        child.sizeDelta.x = s;
        // The position refers to the pivot: pos 10, size 100 and pivot 0.5 give 60.
        child.anchoredPosition.x = pos + s * child.pivot.x;
    } else {
        // Measured down from the top edge.
        child.anchorMin.y = 1;
        child.anchorMax.y = 1;
        child.sizeDelta.y = s;
        // Local y points up, so going down is negative: pos 10, size 40 and pivot 0.5 give -30.
        child.anchoredPosition.y = -pos - s * (1 - child.pivot.y);
    }
}

} // namespace wn
