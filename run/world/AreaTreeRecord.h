// AreaTreeRecord: the run's area tree as the in-run record stores it, and back.
#pragma once

#include <vector>

#include "framework/save/InRunRecords.h"
#include "run/world/AreaNode.h"

namespace Quarn::Game {

/// The tree a resumed run is built from: each stored node's kinds, level, id and links. The
/// content assets are chosen anew by the selectors, so the stored ones are not read.
AreaTree AreaTreeFromRecord(const std::vector<std::vector<Save::AreaNodeSavedData>>& layers);

}  // namespace Quarn::Game
