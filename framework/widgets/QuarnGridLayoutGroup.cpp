#include "framework/widgets/QuarnGridLayoutGroup.h"

#include <algorithm>

namespace Quarn::UI {

void QuarnGridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);  // anchors top-left and cell sizes: nothing of its own
}

void QuarnGridLayoutGroup::SetLayoutVertical() {
    PlaceCells();
}

void QuarnGridLayoutGroup::PlaceCells() {
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    int cellCountX = 1;
    int cellCountY = 1;
    GetCellCounts(cellCountX, cellCountY);
    const bool horizontal = startAxis == StartAxis::Horizontal;
    const int perLine = std::max(1, horizontal ? cellCountX : cellCountY);
    const auto ceilDiv = [](int a, int b) { return a / b + (a % b != 0 ? 1 : 0); };
    int actualX = 0;
    int actualY = 0;
    if (horizontal) {
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, ceilDiv(count, perLine));
    } else {
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, ceilDiv(count, perLine));
    }
    const auto extent = [](int cells, float cell, float gap) {
        return static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap;
    };
    const float offsetX = GetStartOffset(0, extent(actualX, cellSize.x, spacing.x));
    const float offsetY = GetStartOffset(1, extent(actualY, cellSize.y, spacing.y));

    const int lastLine = count % perLine == 0 ? perLine : count % perLine;
    float lastX = offsetX;
    float lastY = offsetY;
    if (horizontal) {
        lastX = GetStartOffset(0, extent(lastLine, cellSize.x, spacing.x));
    } else {
        lastY = GetStartOffset(1, extent(lastLine, cellSize.y, spacing.y));
    }

    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    const int firstOfLastLine = count - lastLine;
    for (int i = 0; i < count; ++i) {
        int column = horizontal ? i % perLine : i / perLine;
        int row = horizontal ? i / perLine : i % perLine;
        if (cornerX == 1) {
            column = actualX - 1 - column;
        }
        if (cornerY == 1) {
            row = actualY - 1 - row;
        }
        const bool inLastLine = i >= firstOfLastLine;
        const float startX = inLastLine ? lastX : offsetX;
        const float startY = inLastLine ? lastY : offsetY;
        Engine::RectTransform& child = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * static_cast<float>(column),
                          cellSize.x);
        SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * static_cast<float>(row),
                          cellSize.y);
    }
}

}  // namespace Quarn::UI
