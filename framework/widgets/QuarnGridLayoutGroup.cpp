#include "framework/widgets/QuarnGridLayoutGroup.h"

namespace Quarn::UI {

glm::vec2 QuarnGridLayoutGroup::LineStart(int cellsInLine, int cellsPerLine,
                                          glm::vec2 blockStart) const {
    if (cellsInLine >= cellsPerLine) {
        return blockStart;
    }
    // The short line is aligned along the main axis as a block of its own cells.
    const int axis = startAxis == StartAxis::Horizontal ? 0 : 1;
    const float extent = static_cast<float>(cellsInLine) * cellSize[axis] +
                         static_cast<float>(cellsInLine - 1) * spacing[axis];
    blockStart[axis] = GetStartOffset(axis, extent);
    return blockStart;
}

}  // namespace Quarn::UI
