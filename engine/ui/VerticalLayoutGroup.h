/*
 * Stacks children vertically by passing true to the shared base code in both passes, with axis 0
 * for widths and 1 for heights; LayoutGroup's own horizontal step runs first.
 */
#pragma once
// Children stacked from the top down.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace wn {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void calculateLayoutInputHorizontal() override {
        LayoutGroup::calculateLayoutInputHorizontal();
        calcAlongAxis(0, true);
    }
    void calculateLayoutInputVertical() override { calcAlongAxis(1, true); }
    void setLayoutHorizontal() override { setChildrenAlongAxis(0, true); }
    void setLayoutVertical() override { setChildrenAlongAxis(1, true); }
};

} // namespace wn
