// HeroConfig: the hero's creature configuration.
#pragma once

#include "creatures/CreatureConfig.h"

namespace Quarn::Creature::Hero {

/// A creature configuration with nothing of its own; the run holds the hero's.
class HeroConfig : public CreatureConfig {};

}  // namespace Quarn::Creature::Hero

namespace Quarn::Game {
using Creature::Hero::HeroConfig;
}  // namespace Quarn::Game
