/*
 * Works out how much room a grid of equal cells needs, then pins each child to its cell. The
 * horizontal input pass has to run first, because it refills rectChildren_, which the other three
 * methods count or walk. The input passes turn a number of columns or rows into a padded size; in
 * flexible mode the vertical one reads the group's current width, so that width must be settled by
 * then. Final positions on both axes are written in setLayoutVertical.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace wn {

namespace {
// Rounds up for a >= 0 and b >= 1: 7 children in rows of 3 give 9 / 3 = 3 rows, and no children
// give 0.
int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}
} // namespace

void GridLayoutGroup::calculateLayoutInputHorizontal() {
    LayoutGroup::calculateLayoutInputHorizontal();
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = safeConstraint();
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = ceilDiv(count(), safeConstraint());
    } else {
        minColumns = 1;
        // Aims for a roughly square grid: 10 children have a root of about 3.16, so 4 columns are
        // preferred.
        preferredColumns = int(std::ceil(std::sqrt(float(count()))));
    }
    auto widthFor = [&](int columns) {
        // Each column is counted with a gap and the last gap is taken off again: 3 columns of 100
        // with spacing 10 make 330 - 10 = 320 plus padding. Zero columns leave the padding alone.
        return padding.horizontal() + (cellSize.x + spacing.x) * float(columns) -
               (columns > 0 ? spacing.x : 0);
    };
    setLayoutInputForAxis(widthFor(minColumns), widthFor(preferredColumns), -1, 0);
}

void GridLayoutGroup::calculateLayoutInputVertical() {
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = ceilDiv(count(), safeConstraint());
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = safeConstraint();
    } else {
        float width = rect().size().x;
        // One spacing is added because n cells have only n - 1 gaps: an inner width of 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps float rounding
        // from dropping a column that fits exactly.
        int cellCountX = std::max(1, int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        minRows = ceilDiv(count(), cellCountX);
    }
    float h = padding.vertical() + (cellSize.y + spacing.y) * float(minRows) - (minRows > 0 ? spacing.y : 0);
    setLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::setLayoutHorizontal() {
    // Widths only; positions need both axes and are set in the vertical pass.
    for (RectTransform* child : rectChildren_) {
        child->anchorMin.x = child->anchorMax.x = 0;
        child->sizeDelta.x = cellSize.x;
    }
}

void GridLayoutGroup::setLayoutVertical() {
    const int n = count();
    // The clamps below use n as their upper bound and 1 as their lower, so n must be at least 1.
    if (n == 0) return;
    const Vec2 size = rect().size();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = safeConstraint();
        cellCountY = ceilDiv(n, cellCountX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = safeConstraint();
        cellCountX = ceilDiv(n, cellCountY);
    } else {
        float cw = cellSize.x + spacing.x, chh = cellSize.y + spacing.y;
        // When cell plus spacing is zero or negative there is nothing to divide by, so all n
        // children are allowed on the line.
        cellCountX =
            cw <= 0 ? n
                    : std::max(1, int(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) / cw)));
        cellCountY =
            chh <= 0 ? n
                     : std::max(1, int(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) / chh)));
    }
    // Relies on the order of the Corner values: an odd value is a right corner, and 2 or more is a
    // lower one.
    const int cornerX = int(startCorner) % 2;
    const int cornerY = int(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the columns and rows in use, so that alignment moves the filled block and
        // not empty cells: 3 children in a 5-column grid give actualX 3 and actualY 1.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, ceilDiv(n, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, ceilDiv(n, cellsPerMainAxis));
    }
    Vec2 required{float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                  float(actualY) * cellSize.y + float(actualY - 1) * spacing.y};
    Vec2 start{startOffset(0, required.x), startOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the cell within the used block: with 3 columns, child 3 has px 0 and py 1, and a
        // right-hand corner turns px into 3 - 1 - 0 = 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform& child = *rectChildren_[size_t(i)];
        setChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * float(px), cellSize.x);
        setChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * float(py), cellSize.y);
    }
}

} // namespace wn
