#include "creatures/enemy/EnemyCollider.h"

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Creature::Enemy {

void EnemyCollider::OnTriggerEnter(Engine::Collider& other) {
    BaseEnemy* owner = enemy.Get();
    auto* hero = other.GetSceneObject().GetComponent<Game::BaseHero>();
    // The hero's run reckons the blow against the hero's sheet; outside a run nothing is hurt.
    Game::GameManager* run = hero != nullptr ? hero->Run() : nullptr;
    if (owner == nullptr || run == nullptr) {
        return;
    }
    const std::int64_t damage = run->Formula().GetMonsterDmgToPlayer(owner, owner->Attack());
    hero->OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyCollision, -damage, false,
                                     false);
}

}  // namespace Quarn::Creature::Enemy
