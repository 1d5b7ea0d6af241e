#include "enemy_skills/traps/RockController.h"

#include <algorithm>
#include <cmath>

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "run/GameManager.h"
#include "run/buffs/HeroContact.h"

namespace Quarn::Creature::Enemy {

namespace {

BaseEnemy* EnemyOfContact(const Engine::Collider& other) {
    if (auto* enemy = other.GetSceneObject().GetComponent<BaseEnemy>()) {
        return enemy;
    }
    const Engine::PhysicsBody* body = other.AttachedBody();
    return body != nullptr ? body->GetSceneObject().GetComponent<BaseEnemy>() : nullptr;
}

void TakeShare(Creature& creature, float share) {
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

float RockController::HeroShare(std::int64_t health, float toPlayer, float reviveDamageFactor) {
    if (health <= 0) {
        return 0.0f;
    }
    float share = std::clamp(toPlayer * std::max(reviveDamageFactor, 0.0f), 0.0f, 1.0f);
    if (-Creature::PercentChange(health, -share) >= health) {
        share = static_cast<float>(health - 1) / static_cast<float>(health);
        // The float share may still round up to every point on a very large health.
        while (share > 0.0f && -Creature::PercentChange(health, -share) >= health) {
            share = std::nextafter(share, 0.0f);
        }
    }
    return share;
}

void RockController::OnTriggerEnter(Engine::Collider& other) {
    if (Game::BaseHero* hero = Game::HeroOfContact(other)) {
        Game::GameManager* run = hero->Run();
        const float factor =
            run != nullptr ? static_cast<float>(run->m_PlayerData().ReviveDefMultiplier) : 1.0f;
        const std::int64_t health =
            run != nullptr ? static_cast<std::int64_t>(run->m_PlayerData().Health.Value())
                           : hero->CurrentHealth();
        TakeShare(*hero, HeroShare(health, toPlayerPercentDmg, factor));
        return;
    }
    if (BaseEnemy* enemy = EnemyOfContact(other)) {
        TakeShare(*enemy, toEnemyPercentDmg);
    }
}

}  // namespace Quarn::Creature::Enemy
