// EnemyNormalProjectile: a straight enemy shot that hurts the hero it touches.
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/hero/BaseHero.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "run/pools/EffectPoolManager.h"

namespace Quarn::Game {

// Drives a shot through its physics body: Setup sets the velocity, each fixed step renews it and
// adds to the distance counted, and End destroys the object when that distance is used up. Setup
// also clears the distance and ended_, so a new flight counts from zero. A hero contact deals
// damage, and with a valid on-hit effect it also ends the shot. Once set, ended_ keeps later steps
// and contacts from acting on a finished shot.
void EnemyNormalProjectile::Setup(float damage, float speed, float liveDistance,
                                  const glm::vec3& direction, HitAction hitAction,
                                  float acceleration) {
    damage_ = damage;
    speed_ = speed;
    liveDistance_ = liveDistance;
    direction_ = direction;
    hitAction_ = std::move(hitAction);
    acceleration_ = acceleration;
    travelled_ = 0.0f;
    ended_ = false;
    // A near-zero direction cannot give a facing, so the object keeps its rotation.
    if (glm::length(direction) > 1e-6f) {
        GetTransform().SetForward(direction);
    }
    ApplyVelocity();
}

void EnemyNormalProjectile::ApplyVelocity() {
    if (auto* body = GetComponent<Engine::PhysicsBody>()) {
        body->SetVelocity(speed_ * direction_);
    }
}

void EnemyNormalProjectile::OnFixedUpdate() {
    if (ended_) {
        return;
    }
    const float step = GetWorld().GetTime().fixedDeltaTime;
    // Velocity and distance use the same speed, and the acceleration is added afterwards for the
    // next step. At speed 5, no acceleration and a 0.02 step, each step counts 0.1, so a live
    // distance of 10 lasts about 100 steps.
    ApplyVelocity();
    travelled_ += speed_ * step;
    if (travelled_ > liveDistance_) {
        End();
        return;
    }
    speed_ += acceleration_ * step;
}

void EnemyNormalProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (ended_ || !IsActiveAndEnabled()) {
        return;
    }
    const glm::vec3 position = GetTransform().Position();
    if (BaseHero* hero = EnemyShot::HeroOf(other)) {
        EnemyShot::HurtHero(*hero, damage_);
        if (m_onHitEffect.IsValid()) {
            ShowHitEffect(position);
            speed_ = 0.0f;
            ApplyVelocity();
            End();
        }
    }
    // Still called after End, with the position read before the hit was handled.
    CallHitAction(other, position);
}

void EnemyNormalProjectile::ShowHitEffect(const glm::vec3& position) {
    // The run's effect pool lends the effect and takes it back; only a scene without the pool
    // makes one to throw away. Either way it stands alone, not under the shot's parent.
    if (Effect::EffectPoolManager::IsExist()) {
        Effect::EffectPoolManager* pool = Effect::EffectPoolManager::Instance();
        if (Engine::SceneObject* effect =
                pool->Spawn(m_onHitEffect, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr)) {
            // A negative lifetime is raised to zero before it reaches the pool.
            pool->Despawn(effect, std::max(m_hitEffectLifetime, 0.0f));
        }
        return;
    }
    Engine::SceneObject* effect = m_onHitEffect.Instantiate(GetWorld(), nullptr);
    if (effect == nullptr) {
        return;
    }
    effect->GetTransform().SetPosition(position);
    // The Ref lets the delayed call find the effect already gone and do nothing.
    const Engine::Ref<Engine::SceneObject> shown(effect);
    Engine::Tweens::DelayedCall(m_hitEffectLifetime, [shown] {
        if (Engine::SceneObject* live = shown.Get()) {
            live->Destroy();
        }
    });
}

void EnemyNormalProjectile::CallHitAction(Engine::Collider& other, const glm::vec3& position) {
    if (hitAction_) {
        hitAction_(other, position);
    }
}

void EnemyNormalProjectile::End() {
    ended_ = true;
    GetSceneObject().Destroy();
}

}  // namespace Quarn::Game
