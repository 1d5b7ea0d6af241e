// EnemyThrowProjectile: a lobbed enemy shot that lands on a point after a set time.
#include "enemy_skills/projectiles/EnemyThrowProjectile.h"

#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"

namespace Quarn::Game {

void EnemyThrowProjectile::Setup(float dmg, const glm::vec3& target, float time, HitAction action) {
    damage = dmg;
    targetPos = target;
    totalTime = time;
    hitAction = std::move(action);
    ended_ = false;
    if (auto* body = GetComponent<Engine::PhysicsBody>()) {
        rb = body;
        // The arc is this throw's own gravity; the engine's would bend it twice.
        body->SetUseGravity(false);
        const glm::vec3 level = GetInitHorizontalSpeed();
        body->SetVelocity(glm::vec3(level.x, GetInitVerticalSpeed(), level.z));
    }
}

float EnemyThrowProjectile::GetInitVerticalSpeed() const {
    return gravity * totalTime * 0.5f;
}

glm::vec3 EnemyThrowProjectile::GetInitHorizontalSpeed() const {
    // A throw of no duration has no arc to fly; it falls where it is.
    if (totalTime <= 0.0f) {
        return glm::vec3(0.0f);
    }
    return (targetPos - GetTransform().Position()) / totalTime;
}

void EnemyThrowProjectile::Move() {
    if (Engine::PhysicsBody* body = rb.Get()) {
        glm::vec3 velocity = body->Velocity();
        velocity.y -= gravity * GetWorld().GetTime().deltaTime;
        body->SetVelocity(velocity);
    }
}

void EnemyThrowProjectile::CheckAlive() {
    if (!ended_ && GetTransform().Position().y < 0.0f) {
        ended_ = true;
        GetSceneObject().Destroy();
    }
}

void EnemyThrowProjectile::OnUpdate() {
    Move();
    CheckAlive();
}

void EnemyThrowProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (ended_ || !IsActiveAndEnabled()) {
        return;
    }
    const glm::vec3 position = GetTransform().Position();
    EnemyShot::HurtHeroLogged(other, damage, GetSceneObject().Name());
    if (hitAction) {
        hitAction(other, position);
    }
}

}  // namespace Quarn::Game
