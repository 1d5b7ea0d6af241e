// HeroConfig: the hero's creature configuration.
#pragma once

#include "creatures/CreatureConfig.h"

namespace Quarn::Creature::Hero {

// First version: only what the run manager reads so far.
class HeroConfig : public CreatureConfig {};

}  // namespace Quarn::Creature::Hero
