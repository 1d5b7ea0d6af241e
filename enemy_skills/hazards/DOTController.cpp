// DOTController: a patch of ground, beam or cloud that hurts the hero standing in it.
#include "enemy_skills/hazards/DOTController.h"

#include "creatures/hero/BaseHero.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Quarn::Game {

namespace {

// The steering the zone slows: the mover that carries the hero.
Creature::Enemy::PlayerMoveManager* MoverOf(BaseHero& hero) {
    return hero.GetSceneObject().GetComponentInParent<Creature::Enemy::PlayerMoveManager>();
}

}  // namespace

void DOTController::OnCreate() {
    if (col.Get() == nullptr) {
        col = GetComponent<Engine::Collider>();
    }
    // Off from the start, so that nothing is hurt before Setup has given the damage and its delay
    // has passed.
    SetTrigger(false);
    isHurtBefore = false;
    dmg = 0;
    if (UseDoScale) {
        GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
}

void DOTController::OnStart() {
    if (col.Get() == nullptr) {
        col = GetComponent<Engine::Collider>();
    }
    // A valid life_ means Setup has already run and its delay may be over. Switching the trigger
    // off then would leave the zone harmless for good, since Life switches it on only once.
    if (!life_.IsValid()) {
        SetTrigger(false);
    }
    if (UseDoScale) {
        // A template sets its fields after the component is added: the growth starts here.
        GetTransform().SetLocalScale(glm::vec3(0.0f));
        Engine::Tweens::Scale(GetTransform(), targetScale, enlargeTime);
    }
}

void DOTController::Setup(std::int64_t damage, float delayTime, float existTime) {
    if (col.Get() == nullptr) {
        col = GetComponent<Engine::Collider>();
    }
    SetTrigger(false);
    dmg = damage;
    life_ = Life(delayTime, existTime);
}

Engine::Task<void> DOTController::Life(float delayTime, float existTime) {
    // Quiet waits: the area is destroyed (or taken back) while it waits, most often.
    auto arming = Engine::Delay(delayTime).Quietly();
    if (!co_await arming) {
        co_return;
    }
    SetTrigger(true);
    if (existTime <= 0.0f) {
        co_return;
    }
    auto lasting = Engine::Delay(existTime).Quietly();
    if (!co_await lasting || !IsActiveAndEnabled()) {
        co_return;
    }
    Engine::Tweens::Scale(GetTransform(), glm::vec3(0.0f), destroyTime);
    auto shrinking = Engine::Delay(destroyTime).Quietly();
    if (!co_await shrinking) {
        co_return;
    }
    GetSceneObject().Destroy();
}

void DOTController::OnTriggerStay(Engine::Collider& other) {
    BaseHero* hero = EnemyShot::HeroOf(other);
    if (hero == nullptr || !IsHarmful()) {
        return;
    }
    // Only the damage waits for the cool-down. With a damageInterval of 0.5, a hit at time 0
    // blocks further ones until 0.5, and the next trigger event after that hits again.
    if (!isHurtBefore) {
        EnemyShot::HurtHero(*hero, static_cast<float>(dmg));
        isHurtBefore = true;
        coolDown_ = CoolDown();
    }
    if (UseSlow) {
        if (auto* mover = MoverOf(*hero)) {
            // Applied again on each stay event, also between hits. The hero is remembered so that
            // LiftSlow can find him when the zone ends without an exit event.
            mover->SetHorizontalSpeedCoef(setPlayerSpeedCoef);
            slowedHero_ = hero;
        }
    }
}

void DOTController::OnTriggerExit(Engine::Collider& other) {
    if (EnemyShot::HeroOf(other) != nullptr && UseSlow) {
        LiftSlow();
    }
}

Engine::Task<void> DOTController::CoolDown() {
    auto interval = Engine::Delay(damageInterval).Quietly();
    if (co_await interval) {
        isHurtBefore = false;
    }
}

// Disabling, destroying and despawning each lift the slow themselves and don't rely on
// OnTriggerExit being called.
void DOTController::OnDisable() {
    LiftSlow();
}

void DOTController::OnDestroy() {
    LiftSlow();
}

void DOTController::OnDespawn() {
    // A pooled zone starts its next life clean: no hit cool-down, no damage, no slow.
    LiftSlow();
    isHurtBefore = false;
    dmg = 0;
    SetTrigger(false);
}

// Gates the damage and the slow alike; a zone without a collider is harmless.
bool DOTController::IsHarmful() const {
    const Engine::Collider* trigger = col.Get();
    return trigger != nullptr && trigger->Enabled();
}

void DOTController::SetTrigger(bool on) {
    if (Engine::Collider* trigger = col.Get()) {
        trigger->SetEnabled(on);
    }
}

void DOTController::LiftSlow() {
    BaseHero* hero = slowedHero_.Get();
    // Cleared before the reset, so that when several end callbacks follow each other only the
    // first resets the speed. A zone that slowed nobody leaves the hero's steering alone.
    slowedHero_ = nullptr;
    if (hero == nullptr) {
        return;
    }
    if (auto* mover = MoverOf(*hero)) {
        mover->ResetSpeedCoef();
    }
}

}  // namespace Quarn::Game
