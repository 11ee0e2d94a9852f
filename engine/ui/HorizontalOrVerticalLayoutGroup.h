#pragma once
// Children in a row or a column with spacing between them. Along the main axis
// each child gets its minimum, then its preferred size as room allows, then a
// share of any surplus by its flexible size; across it a child fills the inner
// size when its size is controlled. childForceExpand gives every child a
// flexible size of at least 1, so they spread over the whole group.
#include "engine/ui/LayoutGroup.h"

namespace wn {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    // Lays the children out last-first.
    bool reverseArrangement = false;

  protected:
    void calcAlongAxis(int axis, bool isVertical);
    void setChildrenAlongAxis(int axis, bool isVertical);

  private:
    void childSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
};

} // namespace wn
