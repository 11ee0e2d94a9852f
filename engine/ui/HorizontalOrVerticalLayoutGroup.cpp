/*
 * Measures and places children in a single row or column, with the same two routines serving both
 * axes. calcAlongAxis adds sizes up along the main axis and takes the largest across it;
 * setChildrenAlongAxis turns the result back into positions and sizes. Both take a child's numbers
 * from childSizes, so measuring and placing follow the same rules. Placing along the main axis
 * reads the stored totals, so calcAlongAxis must have run for that axis since the children last
 * changed.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutUtility.h"

namespace wn {

void HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform& child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so its slot never shrinks below it.
    if (!controlSize) {
        min = currentSize(child, axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::minSize(child.object(), axis);
        preferred = LayoutUtility::preferredSize(child.object(), axis);
        flexible = LayoutUtility::flexibleSize(child.object(), axis);
    }
    // Applies to uncontrolled children too: their slot grows while they keep their own size inside
    // it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::calcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the children: for a row (isVertical false) that is axis 1,
    // for a column axis 0.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        childSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds one gap too many: three children of 50 with spacing 10 reach 180, and 170 is
    // right. An empty group added no gap, so none is removed.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred at or above minimum, so the interpolation range used when placing is not
    // negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    setLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis, bool isVertical) {
    const float size = axis == 0 ? rect().size().x : rect().size().y;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = alignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int n = int(rectChildren_.size());
    // Reversing changes only which child is picked; positions still advance from the left or top
    // edge.
    auto childAt = [&](int i) -> RectTransform& {
        return *rectChildren_[size_t(reverseArrangement ? n - 1 - i : i)];
    };

    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (int i = 0; i < n; ++i) {
            RectTransform& child = childAt(i);
            float min, preferred, flexible;
            childSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With an inner size of 200, minimum 50 and preferred 120, a child gets 120, or the
            // full 200 if it is flexible. Taking the larger of size and min keeps the clamp bounds
            // in order when the group is smaller than the child's minimum.
            float required = std::clamp(innerSize, min, flexible > 0 ? std::max(size, min) : preferred);
            float start = startOffset(axis, required);
            if (controlSize) {
                setChildAlongAxis(child, axis, start, required);
            } else {
                float offsetInCell = (required - currentSize(child, axis)) * alignment;
                setChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    const float totalMinAxis = axis == 0 ? minWidth() : minHeight();
    const float totalPreferredAxis = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexibleAxis = axis == 0 ? flexibleWidth() : flexibleHeight();
    const float surplus = size - totalPreferredAxis;
    // Without flexible children the whole block moves by the alignment; startOffset adds the
    // padding itself, so it is taken off first. Otherwise the surplus is shared: 90 units over a
    // total flexibility of 3 give 30 per unit, so a child with flexible 2 grows by 60.
    if (surplus > 0) {
        if (totalFlexibleAxis == 0)
            pos = startOffset(axis,
                              totalPreferredAxis - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexibleAxis > 0)
            itemFlexibleMultiplier = surplus / totalFlexibleAxis;
    }
    float minMaxLerp = 0;
    // Shows how far the group has got from minimum to preferred: with totals 100 and 300, a size
    // of 200 gives 0.5 and each child sits halfway. Below the minimum it stays 0 and the children
    // overflow. Equal totals would divide by zero.
    if (totalMinAxis != totalPreferredAxis)
        minMaxLerp = clamp01((size - totalMinAxis) / (totalPreferredAxis - totalMinAxis));
    for (int i = 0; i < n; ++i) {
        RectTransform& child = childAt(i);
        float min, preferred, flexible;
        childSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            setChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - currentSize(child, axis)) * alignment;
            setChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child does not
        // pull the next one closer.
        pos += childSize + spacing;
    }
}

} // namespace wn
