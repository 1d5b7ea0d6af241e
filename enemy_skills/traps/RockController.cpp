/*
 * Sets a body rolling and turns each trigger contact into a percentage loss of health. A contact
 * is tried as the hero first and then as an enemy; anything else is ignored. A hit neither stops
 * nor removes the rock here.
 */
#include "enemy_skills/traps/RockController.h"

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "run/buffs/HeroContact.h"

namespace Quarn::Creature::Enemy {

namespace {

// Looks on the touched object, then on the object of its attached body, so a collider on a child
// part still leads to the enemy that owns the body.
BaseEnemy* EnemyOfContact(const Engine::Collider& other) {
    if (auto* enemy = other.GetSceneObject().GetComponent<BaseEnemy>()) {
        return enemy;
    }
    const Engine::PhysicsBody* body = other.AttachedBody();
    return body != nullptr ? body->GetSceneObject().GetComponent<BaseEnemy>() : nullptr;
}

void TakeShare(Creature& creature, float share) {
    // The channel takes a signed change, so a share of 0.5 is sent as -0.5.
    if (!creature.OnHealthPercentageChange.Empty()) {
        creature.OnHealthPercentageChange.Invoke(nullptr, Game::DamageOrigin::StageItem, -share);
    }
}

}  // namespace

void RockController::Init(float speedZ, float toPlayerDmg, float toEnemyDmg) {
    toPlayerPercentDmg = toPlayerDmg;
    toEnemyPercentDmg = toEnemyDmg;
    if (auto* body = GetSceneObject().GetComponent<Engine::PhysicsBody>()) {
        body->SetVelocity(glm::vec3(0.0f, 0.0f, speedZ));
    }
}

void RockController::OnTriggerEnter(Engine::Collider& other) {
    // The fraction goes to the creature's own channel as it stands: no hero damage formula.
    if (Game::BaseHero* hero = Game::HeroOfContact(other)) {
        TakeShare(*hero, toPlayerPercentDmg);
        return;
    }
    if (BaseEnemy* enemy = EnemyOfContact(other)) {
        TakeShare(*enemy, toEnemyPercentDmg);
    }
}

}  // namespace Quarn::Creature::Enemy
