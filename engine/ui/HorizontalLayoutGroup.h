/*
 * Binds the shared row-or-column code to a row by passing isVertical as false. The horizontal
 * input pass must run first, since it collects the children the other three passes use.
 */
#pragma once
// Children side by side, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace wn {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void calculateLayoutInputHorizontal() override {
        LayoutGroup::calculateLayoutInputHorizontal();
        calcAlongAxis(0, false);
    }
    void calculateLayoutInputVertical() override { calcAlongAxis(1, false); }
    void setLayoutHorizontal() override { setChildrenAlongAxis(0, false); }
    void setLayoutVertical() override { setChildrenAlongAxis(1, false); }
};

} // namespace wn
