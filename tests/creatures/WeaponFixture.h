// Arrows and enemies with bodies, for tests that let the physics step deliver the hits.
#pragma once

#include <vector>

#include "CreatureFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "run/weapons/BasicArrow.h"
#include "run/weapons/PetProjectile.h"

namespace Quarn::CreatureTest {

/// Gives a projectile template a continuous trigger ball and a body, as the game's arrows.
template <class P, class Seen = P>
Engine::ObjectTemplate ProjectileTemplate(const char* key, std::vector<Seen*>* spawned = nullptr) {
    return Engine::ObjectTemplate(key, [spawned](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.1f);
        ball.SetTrigger(true);
        ball.SetContinuous(true);
        root.AddComponent<Engine::PhysicsBody>();
        P& projectile = root.AddComponent<P>();
        if (spawned != nullptr) {
            spawned->push_back(&projectile);
        }
    });
}

class WeaponFixture : public RunFixture {
protected:
    /// A ready enemy with a solid box body at position.
    Game::BaseEnemy& BodyEnemy(std::int32_t health, const glm::vec3& position) {
        return SpawnFrom(MakeEnemyConfig(health, {}, 1.0f), position);
    }

    /// A projectile of type P flying from `from` along +z.
    template <class P>
    P& Shoot(const glm::vec3& from, float speed, float range, int pierce) {
        Engine::SceneObject* object = ProjectileTemplate<P>("Shot").Instantiate(world, nullptr);
        object->GetTransform().SetPosition(from);
        P& projectile = *object->GetComponent<P>();
        projectile.gameManager = run;
        projectile.Setup(nullptr, speed, range, pierce, glm::vec3(0.0f, 0.0f, 1.0f));
        return projectile;
    }
};

}  // namespace Quarn::CreatureTest
