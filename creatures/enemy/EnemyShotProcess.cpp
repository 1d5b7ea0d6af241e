/*
 * Fires all shots of a cast at once, without awaiting anything: aim and damage are worked out
 * once, then each projectile is placed, launched and recorded with the enemy, whose RecycleCastObj
 * clears what is left.
 */
#include "creatures/enemy/EnemyShotProcess.h"

#include <glm/geometric.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyProjectile.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Creature::Enemy {

Engine::Task<void> EnemyShotProcess::SkillStart(Quarn::Creature::Creature* caster) {
    auto* enemy = dynamic_cast<BaseEnemy*>(caster);
    if (enemy == nullptr || !projectile.IsValid() || shotCount <= 0) {
        co_return;
    }
    const glm::vec3 origin = enemy->ProjectileShootOrigin().Position();
    // Without a target the shots fly towards negative z.
    glm::vec3 aim(0.0f, 0.0f, -1.0f);
    if (const Quarn::Creature::Creature* target = enemy->attackTarget()) {
        const glm::vec3 toTarget = target->GetTransform().Position() - origin;
        if (glm::length(toTarget) > 0.001f) {
            aim = glm::normalize(glm::vec3(toTarget.x, 0.0f, toTarget.z));
        }
    }
    // One process per skill configuration here, so the last binding's configuration is the cast's.
    const float multiplier = config != nullptr ? config->atkMultiplier : 1.0f;
    // Reckoned by the enemy's run against the hero's sheet; outside a run the shots do no harm.
    Game::GameManager* run = enemy->Run();
    const std::int64_t damage =
        run != nullptr ? run->Formula().GetMonsterDmgToPlayer(enemy, enemy->Attack() * multiplier)
                       : 0;
    for (int i = 0; i < shotCount; ++i) {
        // Spreads the shots evenly around the origin: three shots with spreadX 2 start at -1, 0
        // and 1. A single shot is handled apart because shotCount - 1 would divide by zero.
        const float offset =
            shotCount == 1
                ? 0.0f
                : spreadX * (static_cast<float>(i) / static_cast<float>(shotCount - 1) - 0.5f);
        Engine::SceneObject* shot = projectile.Instantiate(enemy->GetWorld(), CastObjNode());
        if (shot == nullptr) {
            // Shots launched before the failure keep flying.
            co_return;
        }
        shot->GetTransform().SetPosition(origin + glm::vec3(offset, 0.0f, 0.0f));
        if (auto* flight = shot->GetComponent<EnemyProjectile>()) {
            // The aim is shared, so the shots fly parallel and do not converge on the target.
            flight->Setup(aim * speed, damage, life);
        }
        enemy->RecordCastObj(shot);
    }
}

}  // namespace Quarn::Creature::Enemy
