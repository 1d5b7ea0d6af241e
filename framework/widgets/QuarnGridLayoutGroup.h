// QuarnGridLayoutGroup: a grid whose incomplete last line is aligned on its own.
#pragma once

#include "engine/ui/layout/GridLayoutGroup.h"

namespace Quarn::UI {

/// The toolkit's grid, except that an incomplete last line (row for a horizontal start axis,
/// column for a vertical one) is aligned by the child alignment by itself: with a centre
/// alignment, 7 cells at 3 per row put the 7th centred under the two full rows instead of in
/// the first column. Full lines sit exactly where the standard grid puts them.
///
/// For start corners that mirror the main axis (right corners with a horizontal start axis,
/// lower corners with a vertical one) the last line is offset for its own cells but mirrored
/// within the full line count, like the grids this replaces; those corners are not used by
/// the game's grids.
class QuarnGridLayoutGroup : public Engine::GridLayoutGroup {
protected:
    glm::vec2 LineStart(int cellsInLine, int cellsPerLine, glm::vec2 blockStart) const override;
};

}  // namespace Quarn::UI
