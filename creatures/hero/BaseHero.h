// BaseHero: the component every hero of a run derives from.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Creature::Hero {

/// The base of the run's heroes. For now it only gives the hero a type that the run's world
/// record can hold by weak handle; the hero's movement, weapons and health join it as they are
/// written.
class BaseHero : public Engine::Component {};

}  // namespace Quarn::Creature::Hero

namespace Quarn::Game {
using Creature::Hero::BaseHero;
}  // namespace Quarn::Game
