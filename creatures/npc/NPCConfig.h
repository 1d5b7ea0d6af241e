// NPCConfig: the authored configuration of one non-player character.
#pragma once

#include "creatures/CreatureConfig.h"

namespace Quarn::Creature::NPC {

/// A character of an event area (angel, devil, merchant, blacksmith). It adds nothing to the
/// creature configuration: the spawner reads only the body's template key, and what the
/// character does lives in the trigger its template carries.
class NPCConfig : public CreatureConfig {
public:
    NPCConfig() { Exp = 3; }
};

}  // namespace Quarn::Creature::NPC
