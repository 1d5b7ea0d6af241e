/*
 * Turns an arrow's contacts into damage, healing and hero events. OnContact sorts what was touched
 * and counts it against the pierce limit; OnProjectileHitEnemy rolls the strikes and sends the
 * damage through the enemy's health event. The hit, kill and crit methods pass the news on to the
 * hero's listeners. OnWindEffect bends the flight over time, and BigArrow extends the crit step,
 * where it can raise the pierce limit of the arrow in flight.
 */
#include "run/weapons/BasicArrow.h"

#include <glm/geometric.hpp>
#include <memory>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/SkillTypes.h"
#include "engine/async/Tweens.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Game {

void BasicArrow::OnContact(Engine::Collider& other) {
    const glm::vec3 here = GetTransform().Position();
    if (BaseEnemy* enemy = EnemyOf(other)) {
        // An enemy already dead this frame is gone for the arrow too: no hit, no pierce spent.
        if (enemy->IsDead()) {
            return;
        }
        // The count is passed before it goes up, so the first target sees 0 and takes full damage.
        OnProjectileHitEnemy(this, enemy, currentPierceTimes);
        ShowHitFX(other.ClosestPointOnBounds(here));
    } else if (other.GetSceneObject().GetComponent<BaseHero>() != nullptr) {
        return;
    } else if (auto* interactable = other.GetSceneObject().GetComponent<IArrowInteractable>()) {
        ShowHitFX(other.ClosestPointOnBounds(here));
        interactable->OnArrowHit(this);
    } else {
        return;
    }
    ++currentPierceTimes;
    // The limit counts targets passed through, not targets hit: with maxPierceTimes 1 the first
    // contact makes the count 1 and the arrow flies on, the second makes it 2 and ends it.
    // Interactables use up a pierce as enemies do.
    if (currentPierceTimes > maxPierceTimes) {
        DestroyProjectile();
    }
}

void BasicArrow::OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit) {
    if (BaseHero* hero = RunHero(); hero != nullptr && !hero->OnArrowHitEnemy.Empty()) {
        hero->OnArrowHitEnemy.Invoke(enemy, damage, isCrit, isHyperCrit);
    }
}

void BasicArrow::OnKillEnemy(BaseEnemy* enemy) {
    if (BaseHero* hero = RunHero(); hero != nullptr && !hero->OnArrowKillEnemy.Empty()) {
        hero->OnArrowKillEnemy.Invoke(enemy);
    }
}

float BasicArrow::GetHealMulti() {
    PlayerData* sheet = Sheet();
    return sheet != nullptr ? sheet->NormalAtk_LifeSteal.Value() : 0.0f;
}

int BasicArrow::GetArrowAttackTimes() const {
    PlayerData* sheet = Sheet();
    const float rate = sheet != nullptr ? sheet->NormalAtk_SecondAtkRate.Value() : 0.0f;
    // With a rate of 0.3 a roll of 0.2 strikes twice, while a roll of exactly 0.3 strikes once.
    return RunRandom::Source().Value() < rate ? 2 : 1;
}

void BasicArrow::OnProjectileHitEnemy(IWeapon* weapon, BaseEnemy* enemy, int pierced) {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return;  // an arrow outside a run has no formulas to hurt with
    }
    GameFormula& formula = run->Formula();
    // Targets after the first share one multiplier; it is not applied again for each further
    // pierce.
    const float pierceMulti = pierced < 1 ? 1.0f : formula.GetPierceDmgMultiplier();
    BaseHero* hero = RunHero();
    Skill::BaseSkill* skill =
        hero != nullptr ? hero->GetSkill(Skill::SkillType::NormalAttack) : nullptr;
    // A listener may destroy the enemy during the first strike. The handle then tests false and
    // the loop stops before a second strike uses the raw pointer.
    const Engine::Ref<BaseEnemy> target(enemy);
    const int times = GetArrowAttackTimes();
    for (int i = 0; i < times && target; ++i) {
        // Crit is rolled anew for each strike, and hyper crit only once a crit has succeeded.
        const bool crit = formula.GetArrowCrit(enemy);
        const bool hyper = crit && formula.GetArrowHyperCrit();
        const std::int64_t dmg = formula.GetEnemyHurtDmg(weapon, enemy, crit, hyper, pierceMulti);
        const std::int64_t heal =
            weapon != nullptr && skill != nullptr
                ? formula.GetLifeSteal(*weapon, *skill, static_cast<float>(dmg))
                : 0;
        // Healing and the crit event come before the health change, so their listeners run before
        // this strike's damage is sent.
        if (heal > 0 && hero != nullptr) {
            hero->OnLifeSteal.Invoke(heal);
        }
        if (crit) {
            OnArrowCrit(enemy, static_cast<float>(dmg));
        }
        // Damage travels as a negative change: a strike of 25 is sent as -25.
        enemy->OnHealthValueChange.Invoke(weapon, DamageOrigin::Arrow, -dmg, crit, hyper);
    }
}

void BasicArrow::OnArrowCrit(BaseEnemy* enemy, float dmg) {
    if (BaseHero* hero = RunHero(); hero != nullptr && !hero->OnArrowCrit.Empty()) {
        hero->OnArrowCrit.Invoke(enemy, dmg);
    }
}

// Eases curDir toward curDir plus force, with the end point fixed when the wind is met. The weak
// handle lets the tween outlive the arrow without touching it.
void BasicArrow::OnWindEffect(const glm::vec3& force, float time) {
    const Engine::Ref<BasicArrow> self(this);
    Engine::Tweens::To([self] { return self ? self->curDir : glm::vec3(0.0f); },
                       [self](glm::vec3 value) {
                           BasicArrow* arrow = self.Get();
                           if (arrow == nullptr) {
                               return;
                           }
                           arrow->curDir = value;
                           const float length = glm::length(value);
                           // Wind turns the arrow but does not speed it up: easing from (0, 0, 1)
                           // with force (1, 0, 0) ends at (1, 0, 1), which is scaled back to
                           // speedForward. Directions of almost no length stop the body and keep
                           // the last rotation.
                           const glm::vec3 velocity = length > 1e-5f
                                                          ? value / length * arrow->speedForward
                                                          : glm::vec3(0.0f);
                           if (Engine::PhysicsBody* body = arrow->rb()) {
                               body->SetVelocity(velocity);
                           }
                           if (length > 1e-5f) {
                               arrow->GetTransform().SetRotation(Engine::Transform::LookRotation(
                                   velocity, glm::vec3(0.0f, 0.0f, -1.0f)));
                           }
                       },
                       curDir + force, time)
        .SetTarget(&GetSceneObject());
}

void BigArrow::OnArrowCrit(BaseEnemy* enemy, float dmg) {
    BasicArrow::OnArrowCrit(enemy, dmg);
    BaseHero* hero = RunHero();
    if (hero != nullptr && !hero->OnBigArrowCrit.Empty()) {
        hero->OnBigArrowCrit.Invoke(enemy, dmg);
    }
    PlayerData* sheet = Sheet();
    // The flag grants the extra pierces once per arrow, however many crits follow. This runs
    // inside OnContact before the limit is compared, so the crit that earns them can already save
    // the arrow.
    if (sheet != nullptr && sheet->NormalAtk_BigArrowCritPenetrate > 0 && !hasAddPierceTimes) {
        hasAddPierceTimes = true;
        maxPierceTimes += sheet->NormalAtk_BigArrowExtraPenetrateCnt;
    }
}

}  // namespace Quarn::Game
