// Engine::GridLayoutGroup: children in a grid of equal cells.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

/// Places children in cells of cellSize with spacing, filling rows first (startAxis
/// Horizontal) or columns first, from startCorner. The column or row count is fixed by
/// constraint or follows from the rect's width. The block of cells is aligned in the rect by
/// childAlignment. Each line of cells (a row for a horizontal start axis, a column for a
/// vertical one) starts where LineStart says, so a subclass can place a line on its own (for
/// example to centre an incomplete last row) and keep everything else.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    /// Columns and rows the grid has room for (before clamping to the child count).
    void GetCellCounts(int& cellCountX, int& cellCountY) const;
    /// The standard placement of one axis (0: sizes and anchors, 1: positions of both axes).
    void SetCellsAlongAxis(int axis);
    /// Where the first cell of a line holding cellsInLine of cellsPerLine cells starts, given
    /// where the whole block starts (x, y as GetStartOffset gives them): the block's start.
    virtual glm::vec2 LineStart(int cellsInLine, int cellsPerLine, glm::vec2 blockStart) const;
};

}  // namespace Engine
