/*
 * Reports how much room a grid of equal cells needs and then places the children in it. The
 * horizontal layout pass only sets anchors and sizes; the vertical pass positions the children on
 * both axes, because the cell counts can depend on the rect's final width and height. Index
 * arithmetic turns a child's place in RectChildren into a column and row, and LineStart lets a
 * subclass move whole lines.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps an
        // exact quotient from being rounded up by float error, and max avoids dividing by zero.
        minColumns = preferredColumns = static_cast<int>(
            std::ceil(static_cast<float>(count) / std::max(1, constraintCount) - 0.001f));
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // Each column is counted with a gap after it, so one spacing is taken off again: three columns
    // of 100 with spacing 10 need 330 - 10 = 320 plus the padding.
    SetLayoutInputForAxis(
        padding.Horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
        padding.Horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(static_cast<float>(count) / std::max(1, constraintCount) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        // The row count follows from the width, so the width must be set before this runs. Adding
        // one spacing accounts for the last cell having no gap after it, and 0.001 keeps an exact
        // fit from being floored away. With no padding, cells of 100 and spacing 10, a width of
        // 320 gives 330.001 / 110, so 3 columns, and 7 children take 3 rows.
        const float width = Rect().GetRect().width;
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / cellCountX));
    }
    const float minSpace = padding.Vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::GetCellCounts(int& cellCountX, int& cellCountY) const {
    const int count = static_cast<int>(RectChildren().size());
    const glm::vec2 size = Rect().GetRect().size();
    cellCountX = 1;
    cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        // The remainder adds a row for an incomplete line: 7 children in 3 columns give 2 + 1 = 3
        // rows. With no more children than columns, one row remains.
        if (count > cellCountX) {
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
        }
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (count > cellCountY) {
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
        }
    } else {
        // Cells that take up no space would divide by zero or a negative step, so the count
        // becomes unbounded; SetCellsAlongAxis later clamps it to the number of children.
        cellCountX = cellSize.x + spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.y - padding.Vertical() + spacing.y + 0.001f) /
                                           (cellSize.y + spacing.y))));
    }
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    if (axis == 0) {
        for (RectTransform* child : children) {
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    int cellCountX = 1;
    int cellCountY = 1;
    GetCellCounts(cellCountX, cellCountY);
    // Relies on the numeric order of Corner: the remainder tells right from left and the quotient
    // lower from upper, so LowerLeft (2) gives 0 and 1.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    // Written so that a count of INT_MAX (a grid of cells without size) cannot overflow.
    auto ceilDiv = [](int a, int b) { return b <= 0 ? a : a / b + (a % b != 0 ? 1 : 0); };
    if (startAxis == StartAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Limits the block to the cells in use, so alignment acts on the visible cells: with room
        // for 5 columns and 3 children, actualX is 3. The early return for no children keeps the
        // upper bound at 1 or more, as clamp requires.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, ceilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, ceilDiv(count, cellsPerMainAxis));
    }
    const glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                             actualY * cellSize.y + (actualY - 1) * spacing.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    const int perLine = std::max(1, cellsPerMainAxis);
    const int lastLine = (count - 1) / perLine;
    const int cellsInLastLine = count - lastLine * perLine;
    // Full lines share one start, so LineStart is asked just once for them and once for the last
    // line.
    const glm::vec2 fullLineStart = LineStart(perLine, perLine, start);
    const glm::vec2 lastLineStart = LineStart(cellsInLastLine, perLine, start);
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if (startAxis == StartAxis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirrors within the used columns, not the available ones, so the cells stay inside the
        // aligned block: with 3 in use, column 0 becomes 2.
        if (cornerX == 1) {
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        const glm::vec2 lineStart = i / perLine == lastLine ? lastLineStart : fullLineStart;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                          lineStart.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                          lineStart.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

// The counts are there for overrides. To centre 1 cell of 3, with cells of 100 and spacing 10, an
// override would add 2 * 110 / 2 = 110 to the block's x.
glm::vec2 GridLayoutGroup::LineStart(int /*cellsInLine*/, int /*cellsPerLine*/,
                                     glm::vec2 blockStart) const {
    return blockStart;
}

}  // namespace Engine
