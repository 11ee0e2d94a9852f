#pragma once
// Common ground of the layout groups: the children they arrange (active, not
// ignoring layout), padding, where surplus space goes (childAlignment) and the
// size they report to their own parent. Arranged children are pinned to the
// group's top-left corner; their anchors and positions belong to the group.
#include "engine/scene/Component.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/UiTypes.h"

#include <optional>
#include <vector>

namespace wn {

class RectTransform;

class LayoutGroup : public Component, public LayoutSource, public LayoutController {
  public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void calculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    // The children the last pass arranged.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  protected:
    RectTransform& rect() const;
    void setLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Where content of the given size (padding excluded) starts along an axis,
    // measured from the left or top edge.
    float startOffset(int axis, float requiredSpaceWithoutPadding) const;
    float alignmentOnAxis(int axis) const;
    // Pins the child to the top-left and puts it pos units in from that edge;
    // size along the axis only when given.
    static void setChildAlongAxis(RectTransform& child, int axis, float pos, std::optional<float> size = {});
    static float currentSize(const RectTransform& child, int axis);

    std::vector<RectTransform*> rectChildren_;

  private:
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

} // namespace wn
