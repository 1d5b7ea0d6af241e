#include "creatures/enemy/boss/BlackKnightController.h"

#include "engine/async/Awaitables.h"
#include "engine/physics/Collider.h"

namespace Quarn::Creature::Enemy::BlackKnight {

namespace {

void Switch(const Engine::Ref<Engine::Collider>& volume, bool on) {
    if (Engine::Collider* collider = volume.Get()) {
        collider->SetEnabled(on);
    }
}

}  // namespace

void BlackKnightController::Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
                                 float atkCoef) {
    SimpleMonsterController::Init(std::move(creatureConfig), hpCoef, atkCoef);
    ++life_;
    OnWalk();
}

void BlackKnightController::SetVolumes(bool body, bool shield, bool axe) {
    Switch(bodyCollider, body);
    Switch(shieldCollider, shield);
    Switch(axeCollider, axe);
}

void BlackKnightController::SetBody(bool on) {
    Switch(bodyCollider, on);
}

void BlackKnightController::ChangeState(const std::string& state) {
    currentState = state;
    OnChangeState.Invoke(state, 1.0f);
    if (state == State_ShieldAttack) {
        OnShieldAttack().Detach();
    } else if (state == State_StraightAttack) {
        OnStraightAttack().Detach();
    } else if (state == State_Walk) {
        OnWalk();
    }
}

void BlackKnightController::OnWalk() {
    SetVolumes(true, false, false);
}

Engine::Task<void> BlackKnightController::OnShieldAttack() {
    return AttackVolumes(true, shieldFinishTime, shieldBackTime);
}

Engine::Task<void> BlackKnightController::OnStraightAttack() {
    return AttackVolumes(false, straightFinishTime, straightBackTime);
}

// Owned by the knight: destroying it (or its pool taking it back) ends the steps at their next
// wait, and a new life ends those of the last one at their next step.
Engine::Task<void> BlackKnightController::AttackVolumes(bool shield, float finishTime,
                                                        float backTime) {
    const std::uint64_t life = life_;
    SetVolumes(true, shield, !shield);
    co_await Engine::Delay(finishTime);
    if (life != life_) {
        co_return;
    }
    SetBody(false);
    Switch(axeCollider, false);
    if (shield) {
        Switch(shieldCollider, false);
    }
    co_await Engine::Delay(backTime);
    if (life == life_) {
        SetBody(true);
    }
}

void BlackKnightController::HealthValueChange(IWeapon* weapon, DamageOrigin origin,
                                              std::int64_t change, bool isCrit, bool isHyperCrit) {
    // Walking forward it cannot be run down: only the hero's body contact is ignored.
    if (currentState == State_Walk && origin == DamageOrigin::Hero) {
        return;
    }
    SimpleMonsterController::HealthValueChange(weapon, origin, change, isCrit, isHyperCrit);
}

}  // namespace Quarn::Creature::Enemy::BlackKnight
