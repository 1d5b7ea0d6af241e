// BaseEnemy: the component every enemy of a run derives from.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Creature::Enemy {

/// The base of the run's enemies (minions and bosses). For now it only gives an enemy a type
/// that the run's world record and events can name and hold by weak handle; the enemies'
/// behaviour joins it as it is written.
class BaseEnemy : public Engine::Component {};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::BaseEnemy;
}  // namespace Quarn::Game
