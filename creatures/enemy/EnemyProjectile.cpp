/*
 * Moves a shot through its physics body or, when it has none, by adding velocity times frame time
 * each update, and destroys it at the first hero contact or when its life runs out.
 */
#include "creatures/enemy/EnemyProjectile.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace Quarn::Creature::Enemy {

void EnemyProjectile::Setup(const glm::vec3& flyVelocity, std::int64_t flyDamage,
                            float lifeSeconds) {
    velocity = flyVelocity;
    damage = flyDamage;
    life = lifeSeconds;
    spent_ = false;
    if (auto* body = GetSceneObject().GetComponent<Engine::PhysicsBody>()) {
        // Gravity would bend the path, and OnUpdate does not steer a shot that has a body.
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
    }
}

void EnemyProjectile::OnUpdate() {
    const float delta = GetWorld().GetTime().deltaTime;
    if (GetSceneObject().GetComponent<Engine::PhysicsBody>() == nullptr) {
        GetTransform().SetPosition(GetTransform().Position() + velocity * delta);
    }
    life -= delta;
    if (life <= 0.0f) {
        GetSceneObject().Destroy();
    }
}

void EnemyProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (spent_) {
        return;
    }
    auto* hero = other.GetSceneObject().GetComponent<Game::BaseHero>();
    if (hero == nullptr) {
        return;
    }
    // Set before the hero is notified, so a further contact arriving before the object is gone
    // does no second damage. Setup clears it for a new flight.
    spent_ = true;
    hero->OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyAttack, -damage, false,
                                     false);
    GetSceneObject().Destroy();
}

}  // namespace Quarn::Creature::Enemy
