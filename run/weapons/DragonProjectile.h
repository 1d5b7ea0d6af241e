// DragonProjectile: the dragon summon's bullet.
#pragma once

#include "run/weapons/Projectile.h"

namespace Quarn::Game {

/// The dragon's bullet: counts as the dragon's damage and raises the hero's dragon events.
class DragonProjectile : public Projectile {
public:
    DamageOrigin damageOrigin() const override { return DamageOrigin::Dragon; }
    using Projectile::Setup;
    /// The retired damage set-up (it logs an error), then the breath coefficient starts at 0.
    void Setup(Skill::BaseSkill* skill, float damage, float speed, float liveDistance,
               int maxPierceTimes, float pierceDmgMulti, const glm::vec3& dir, bool isCrit,
               bool isHyperCrit) override;
    void SetDragonBreathCoef(float breathCoef) { dragonBreathMulti += breathCoef; }
    void OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit) override;
    void OnKillEnemy(BaseEnemy* enemy) override;
    float GetHealMulti() override { return 0.0f; }

    float dragonBreathMulti = 0.0f;
};

/// A zone that bends the flight of arrows passing through it.
class WindArea : public Engine::Component {
public:
    glm::vec3 windForce{0.0f};
    float endValueTime = 1.0f;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Quarn::Game
