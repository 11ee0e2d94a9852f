#pragma once
// Children in equal cells, row by row (or column by column). The constraint
// fixes the number of columns or rows; Flexible fits as many columns as the
// group's width allows.
#include "engine/ui/LayoutGroup.h"

namespace wn {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

  private:
    int count() const { return int(rectChildren_.size()); }
    int safeConstraint() const { return std::max(1, constraintCount); }
};

} // namespace wn
