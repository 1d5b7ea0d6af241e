// NPCConfig: the authored configuration of one non-player character.
#pragma once

#include "creatures/CreatureConfig.h"

namespace Quarn::Creature::NPC {

/// A non-player character's configuration: a creature configuration of its own kind, so that
/// the character spawner keys its pools by it; only the body template is read.
class NPCConfig : public CreatureConfig {};

}  // namespace Quarn::Creature::NPC
