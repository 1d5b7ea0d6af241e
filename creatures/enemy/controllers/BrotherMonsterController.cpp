/*
 * Adjusts the companion's health and its right to cast in response to events of the run. The
 * listeners outlive a single life, so the health handlers test InPlay first, while isUseSkill is
 * shared by the boss handlers and the public switches and is read in CheckSkillCast.
 */
#include "creatures/enemy/controllers/BrotherMonsterController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "run/GameManager.h"

namespace Quarn::Creature::Enemy {

void BrotherMonsterController::Init(std::shared_ptr<const CreatureConfig> creatureConfig,
                                    float hpCoef, float atkCoef) {
    SimpleMonsterController::Init(std::move(creatureConfig), hpCoef, atkCoef);
    // A life that ended during a boss fight must not leave the next one silent.
    isUseSkill = true;
}

void BrotherMonsterController::OnStart() {
    // The base OnStart is not called here, so the animation binding is made directly.
    BindAnimController();
    // Without a run listening_ stays false, and OnDestroy then has nothing to remove.
    if (Run() == nullptr) {
        return;
    }
    Game::GameManager& run = *Run();
    run.OnBigBossMeet.Add(this, &BrotherMonsterController::OnBossMeet);
    run.OnBigBossDeath.Add(this, &BrotherMonsterController::OnBossDeath);
    run.OnEnemyDeath.Add(this, &BrotherMonsterController::OnHeroKillEnemy);
    listening_ = true;
}

void BrotherMonsterController::OnDestroy() {
    if (listening_ && Run() != nullptr) {
        Game::GameManager& run = *Run();
        run.OnBigBossMeet.Remove(this, &BrotherMonsterController::OnBossMeet);
        run.OnBigBossDeath.Remove(this, &BrotherMonsterController::OnBossDeath);
        run.OnEnemyDeath.Remove(this, &BrotherMonsterController::OnHeroKillEnemy);
    }
    listening_ = false;
    SimpleMonsterController::OnDestroy();
}

bool BrotherMonsterController::InPlay() const {
    return GetSceneObject().ActiveInHierarchy() && !IsDead();
}

void BrotherMonsterController::CheckSkillCast() {
    if (isUseSkill) {
        SimpleMonsterController::CheckSkillCast();
    }
}

void BrotherMonsterController::OnHeroKillEnemy(BaseEnemy* enemy) {
    // Its own death is reported through the same event and must not cost it health.
    if (enemy == this || !InPlay()) {
        return;
    }
    // The negative sign makes this a loss. With the defaults a death gives -1 and a hit on the
    // hero +3, so three deaths cancel one hit.
    OnHealthValueChange.Invoke(nullptr, DamageOrigin::Hero, -heroCauseDmg, false, false);
}

void BrotherMonsterController::OnHitHero() {
    if (!InPlay()) {
        return;
    }
    OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyAttack, hitHeroRecover, false, false);
}

void BrotherMonsterController::OnBossMeet(BaseEnemy* boss) {
    if (boss == nullptr || Run() == nullptr) {
        return;
    }
    const auto& beaten = Run()->GameData().BeatBossRecord();
    // A missing record counts as nothing beaten. With areas 2 and 5 recorded, a boss of area 5
    // leaves casting on and one of area 3 turns it off.
    if (beaten == nullptr ||
        std::find(beaten->begin(), beaten->end(), boss->AreaID) == beaten->end()) {
        isUseSkill = false;
    }
}

void BrotherMonsterController::OnBossDeath(BaseEnemy*) {
    // Which boss died is not checked, and this also lifts a silence set by TurnOffSkillUse.
    isUseSkill = true;
}

}  // namespace Quarn::Creature::Enemy
