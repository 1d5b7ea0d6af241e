// EnemyCollider: a body volume of an enemy that hurts the hero it touches.
#pragma once

#include "creatures/enemy/BaseEnemy.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quarn::Creature::Enemy {

/// Sits on a trigger volume of an enemy's body: every new contact with the hero hurts the hero
/// by the enemy's attack, as a body collision. Contacts with anything else do nothing.
class EnemyCollider : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    Engine::Ref<Game::BaseEnemy> enemy;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::EnemyCollider;
}  // namespace Quarn::Game
