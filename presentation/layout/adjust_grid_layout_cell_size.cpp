/*
 * Rescales the cell size the layout already holds, so the aspect comes from that size and each
 * refit starts from the result of the previous one. The layout component is looked up once and
 * kept, while the constraint, rectangle, spacing and child count are read afresh on each call. A
 * flexible grid or a constraint count of zero or less leaves the layout untouched.
 */
#include "presentation/layout/adjust_grid_layout_cell_size.h"

namespace Quorim {

void AdjustGridLayoutCellSize::DoUpdateCellSize() {
    if (!_gridlayout) _gridlayout = GetComponent<engine::GridLayoutGroup>();
    if (!_gridlayout) return;
    using C = engine::GridLayoutGroup::Constraint;
    if (_gridlayout->constraint == C::Flexible) return;
    maxConstraintCount = _gridlayout->constraintCount;
    // No line count to share the rectangle among.
    if (maxConstraintCount <= 0) return;
    layoutRect = dynamic_cast<engine::RectTransform*>(transform());
    if (!layoutRect) return;
    const engine::Rect R = layoutRect->rect();
    const engine::Vector2 spacing = _gridlayout->spacing;
    const engine::Vector2 cell = _gridlayout->cellSize;
    const int n = maxConstraintCount;
    const bool fixedColumns = _gridlayout->constraint == C::FixedColumnCount;
    engine::Vector2 size;
    if (adjustBothAxis) {
        const int c = transform()->childCount();
        // Rounds up: 7 children in 3 columns need 7 / 3 + 1 = 3 rows, while 6 need 2.
        int lines = c / n + (c % n != 0 ? 1 : 0);
        if (lines < 1) lines = 1;
        const int columns = fixedColumns ? n : lines;
        const int rows = fixedColumns ? lines : n;
        if (cell.x * cell.x + cell.y * cell.y < 1e-10f) return;
        const float fx = (R.width - spacing.x * static_cast<float>(columns - 1)) / (cell.x * static_cast<float>(columns));
        const float fy = (R.height - spacing.y * static_cast<float>(rows - 1)) / (cell.y * static_cast<float>(rows));
        // The smaller factor fits both axes. A 300 by 80 rectangle with 3 columns, 1 row, no
        // spacing and 50 by 50 cells gives 2 and 1.6, so cells become 80 by 80.
        const float f = std::min(fx, fy);
        size = {cell.x * f, cell.y * f};
    } else if (fixedColumns) {
        if (cell.x == 0) return;
        const float w = (R.width - spacing.x * static_cast<float>(n - 1)) / static_cast<float>(n);
        size = {w, w / cell.x * cell.y};
    } else {
        if (cell.y == 0) return;
        const float h = (R.height - spacing.y * static_cast<float>(n - 1)) / static_cast<float>(n);
        size = {h / cell.y * cell.x, h};
    }
    _gridlayout->cellSize = size;
}

}  // namespace Quorim
