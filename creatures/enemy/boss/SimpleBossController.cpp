/*
 * Runs a boss's attack loop: each frame refreshes the target and, when idle and in range, starts
 * one of two attacks as a detached coroutine. Both attacks share one sequence of animation,
 * wind-up wait, volume placement and strike wait. The isAttacking flag keeps attacks from
 * overlapping, and the life_ number lets a coroutine that outlived its life end without touching
 * the next one.
 */
#include "creatures/enemy/boss/SimpleBossController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/boss/EnemyAttack.h"
#include "creatures/enemy/boss/WholeMilliseconds.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/anim/Animator.h"

namespace Quarn::Creature::Enemy {

void SimpleBossController::Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
                                float atkCoef) {
    BaseEnemy::Init(std::move(creatureConfig), hpCoef, atkCoef);
    // An attack cut short never clears this flag itself, so without the reset a reused boss would
    // stay idle.
    isAttacking = false;
    ++life_;
}

void SimpleBossController::OnStart() {
    UpdateAttackTarget();
}

void SimpleBossController::OnUpdate() {
    if (IsDead()) {
        return;
    }
    UpdateAttackTarget();
    if (!isAttacking && IsInAttackRange()) {
        AttackPlayer();
    }
}

bool SimpleBossController::IsInAttackRange() const {
    const Creature* target = attackTarget();
    if (target == nullptr) {
        return false;
    }
    // Full 3D distance, so height counts; a target at exactly attackRange is out of range.
    return glm::distance(target->GetTransform().Position(), GetTransform().Position()) <
           attackRange;
}

void SimpleBossController::AttackPlayer() {
    if (SkillChoiceRandom().Range(0, 2) == 1) {
        Attack_Rain().Detach();
    } else {
        Attack_Explosion().Detach();
    }
}

Engine::Task<void> SimpleBossController::Attack_Explosion() {
    return RunAttack(kExplosionState, exlosionPreSec, &explosionAttack, explosionSec);
}

Engine::Task<void> SimpleBossController::Attack_Rain() {
    return RunAttack(kRainState, rainPreSec, &rainAttack, rainSec);
}

Engine::Task<void> SimpleBossController::RunAttack(const char* state, float preSec,
                                                   const Engine::ObjectTemplate* volume,
                                                   float duration) {
    // Taken before any wait, to be compared after each one.
    const std::uint64_t life = life_;
    isAttacking = true;
    if (Engine::Animator* animator = anim.Get()) {
        animator->Play(state);
    }
    // Quiet waits: the boss's pool cancels its attacks when it takes the dead boss back.
    auto windUp = Engine::Delay(WholeMilliseconds(preSec)).Quietly();
    if (!co_await windUp || life != life_) {
        co_return;
    }
    // Without a valid template the attack still plays out its full time: by default 0.2 + 2.0 =
    // 2.2 s for the explosion.
    if (volume->IsValid()) {
        if (Engine::SceneObject* made = volume->Instantiate(GetWorld(), &GetSceneObject())) {
            const Creature* target = attackTarget();
            // Read after the wind-up, so the volume lands where the target is now, not where it
            // was when the animation began.
            made->GetTransform().SetPosition(target != nullptr ? target->GetTransform().Position()
                                                               : GetTransform().Position());
            made->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (auto* hit = made->GetComponent<EnemyAttack>()) {
                hit->baseAttack = attack;
            }
            RecordCastObj(made);
        }
    }
    auto strike = Engine::Delay(duration).Quietly();
    if (co_await strike && life == life_) {
        isAttacking = false;
    }
}

}  // namespace Quarn::Creature::Enemy
