// BaseEnemy: the component every enemy of a run derives from.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Quarn::Creature::Enemy {

/// The base of the run's enemies (minions and bosses). For now it only gives an enemy a type
/// that the run's world record and events can name and hold by weak handle; the enemies'
/// behaviour joins it as it is written.
class BaseEnemy : public Engine::Component {
public:
    // First version: only what the hero's movement and the cameras read so far.
    /// Id of the area node the enemy was spawned for.
    std::string AreaID;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::BaseEnemy;
}  // namespace Quarn::Game
