// ScrollDescription: the text that describes a catalogue scroll at the player's book level.
#pragma once

#include <string>

#include "scrolls/core/ScrollForward.h"

namespace Quarn::Game {

/// A scroll's description always shows the value at the player's current book level (level 1
/// for a scroll not yet owned), whatever value its asset has cached; a level chain lists its
/// levels, the ones not reached in this run greyed out.
struct ScrollDescription {
    /// The description of the entry with that save's book levels (null: level 0).
    static std::string GetDescriptionByLevel(const ScrollData& entry, const Common::GameSave* save);
    /// The chain's level list for a chain entry (empty text for any other scroll).
    static std::string ChainLevels(const ScrollData& entry);
};

}  // namespace Quarn::Game
