// ScrollBookPreset: the scrolls a fresh run starts with, read from the book's selected preset.
#pragma once

#include <vector>

#include "scrolls/core/ScrollForward.h"

namespace Quarn::Game {

/// The catalogue entries of the non-empty slots of the selected preset, in slot-list order;
/// the slots equipped outside presets when the selected index is past the preset list. Names
/// the catalogue lacks are left out after its error line.
std::vector<const ScrollData*> PresetScrolls(const Common::GameSave& save,
                                             const ScrollContainer& catalogue);

}  // namespace Quarn::Game
