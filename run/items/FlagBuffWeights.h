// FlagBuffWeights: how a player's flag level reweights one row of a random-buff table.
#pragma once

#include "run/buffs/BuffData.h"

namespace Quarn::Game {

/// Reweights the row and its value entries 1 to 3 by the flag level of its key, for the
/// damage and health keys, the range and speed keys and the critical-damage keys; other keys
/// are left as they are. Value entry 0 is never changed. A row of those groups with fewer
/// than four value entries changes only the entries it has.
void ReweightByFlagLevel(BuffKeyData& row, int flagLevel);

}  // namespace Quarn::Game
