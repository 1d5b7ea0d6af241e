#include "creatures/enemy/BaseEnemy.h"

#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"

namespace Quarn::Creature::Enemy {

void BaseEnemy::Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
                     float atkCoef) {
    Creature::Init(creatureConfig, hpCoef, atkCoef);
    SetCurrentHealth(static_cast<std::int64_t>(static_cast<float>(CurrentHealth()) * hpCoef));
    SetAttack(Attack() * atkCoef);
    isDead_ = false;
    isReady = true;
}

void BaseEnemy::HealthValueChange(IWeapon* weapon, DamageOrigin, std::int64_t change, bool isCrit,
                                  bool isHyperCrit) {
    if (!isReady || isDead_) {
        return;
    }
    SetCurrentHealth(CurrentHealth() + change);
    OnHealthUIUpdate.Invoke(CurrentHealth());
    if (weapon != nullptr) {
        weapon->OnHitEnemy(this, change, isCrit, isHyperCrit);
        if (CurrentHealth() <= 0) {
            weapon->OnKillEnemy(this);
        }
    }
    if (CurrentHealth() <= 0) {
        OnDeath();
    } else {
        GetHurt();
    }
}

void BaseEnemy::HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) {
    HealthValueChange(weapon, origin, PercentChange(CurrentHealth(), percent), false, false);
}

void BaseEnemy::OnDeath() {
    if (isDead_) {
        return;
    }
    isDead_ = true;
    isReady = false;
    OnEnemyDeath.Invoke(this);
    if (Game::GameManager::IsExist()) {
        Game::GameManager* run = Game::GameManager::Instance();
        run->GameData().RemoveEnemy(this);
        run->OnEnemyDeath.Invoke(this);
    }
    RecycleCastObj();
    for (const auto& skill : Skills()) {
        skill->EndSkillProcess();
    }
    // The skills go with this life: their counters stop ticking for a creature in the pool.
    ReleaseSkills();
    if (destroyAction_) {
        destroyAction_();
    } else {
        GetSceneObject().Destroy();
    }
}

}  // namespace Quarn::Creature::Enemy
