// RockController: the rolling rock of a rock trap.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Creature::Enemy {

/// Rolls along z through its physics body and takes a share of the current health of the hero
/// and of every enemy it touches, once per contact, through the creature's percentage channel
/// (no hero damage formula).
class RockController : public Engine::Component {
public:
    /// Stores the shares and sets the rock rolling at speedZ.
    void Init(float speedZ, float toPlayerDmg, float toEnemyDmg);
    void OnTriggerEnter(Engine::Collider& other) override;

    float toPlayerPercentDmg = 0.5f;
    float toEnemyPercentDmg = 0.5f;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::RockController;
}  // namespace Quarn::Game
