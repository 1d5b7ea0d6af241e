#include "creatures/enemy/EnemyCollider.h"

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Creature::Enemy {

void EnemyCollider::OnTriggerEnter(Engine::Collider& other) {
    BaseEnemy* owner = enemy.Get();
    auto* hero = other.GetSceneObject().GetComponent<Game::BaseHero>();
    if (owner == nullptr || hero == nullptr) {
        return;
    }
    const std::int64_t damage = Game::GameFormula::GetMonsterDmgToPlayer(owner, owner->Attack());
    hero->OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyCollision, -damage, false,
                                     false);
}

}  // namespace Quarn::Creature::Enemy
