// RockController: the rolling rock of a rock trap.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Creature::Enemy {

/// Rolls along z through its physics body and takes a share of the current health of the hero
/// and of every enemy it touches, once per contact. The share of the hero is softened by the
/// revive's protection as enemy hits are, and a rock never takes the hero's last point of
/// health: it takes a part of what the hero has, never all of it.
class RockController : public Engine::Component {
public:
    /// Stores the shares and sets the rock rolling at speedZ.
    void Init(float speedZ, float toPlayerDmg, float toEnemyDmg);
    void OnTriggerEnter(Engine::Collider& other) override;

    /// The share of the hero's health a rock takes from a hero with that health: toPlayer
    /// scaled by the revive's damage factor (at most the whole), then lowered when the
    /// rounding would take every point, so that at least one is left.
    static float HeroShare(std::int64_t health, float toPlayer, float reviveDamageFactor);

    float toPlayerPercentDmg = 0.5f;
    float toEnemyPercentDmg = 0.5f;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::RockController;
}  // namespace Quarn::Game
