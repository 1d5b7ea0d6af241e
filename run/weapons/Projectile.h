// Projectile: a flying object that damages enemies for the hero.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

#include "creatures/DamageOrigin.h"
#include "creatures/IWeapon.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class PhysicsBody;
}  // namespace Engine

namespace Quarn::Skill {
class BaseSkill;
}  // namespace Quarn::Skill

namespace Quarn::Game {

/// Set up with a direction and a speed, moved by its physics body, it counts the distance it
/// has flown (from its speed, so a bent or blocked flight ends after the same time) and ends
/// past its range or after too many hits: back to its pool through the destroy action, or
/// destroyed when it has none.
class Projectile : public Engine::Component, public IWeapon {
public:
    virtual DamageOrigin damageOrigin() const { return DamageOrigin::Arrow; }

    /// The set-up of every live shooter.
    void Setup(Skill::BaseSkill* skill, float speed, float liveDistance, int pierceCount,
               const glm::vec3& dir);
    /// Retired set-ups that take a damage: they only log an error and change nothing.
    virtual void Setup(Skill::BaseSkill* skill, float damage, float speed, float liveDistance,
                       int maxPierceTimes, float pierceDmgMulti, const glm::vec3& dir, bool isCrit,
                       bool isHyperCrit);
    void Setup(Skill::BaseSkill* skill, float damage, float speed, float liveDistance,
               int maxPierceTimes, float pierceDmgMulti, bool isCrit, bool isHyperCrit);

    void OnUpdate() override;
    virtual void CheckAlive();
    void OnTriggerEnter(Engine::Collider& other) override;
    /// What touching another collider does; nothing in the base.
    virtual void OnContact(Engine::Collider& /*other*/) {}

    void OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit) override;
    void OnKillEnemy(BaseEnemy* enemy) override;
    float GetHealMulti() override { return 0.0f; }
    virtual void OnProjectileHitEnemy(IWeapon* /*weapon*/, BaseEnemy* /*enemy*/,
                                      int /*currentPierceTimes*/) {}

    void UpdateRotation(const glm::vec3& dir);
    void SetDestroyAction(std::function<void()> action) { destroyAction_ = std::move(action); }
    void DestroyProjectile();
    /// The hit effect at pos; at most thisFrameFxMaxCount over all projectiles in one frame.
    void ShowHitFX(const glm::vec3& pos);
    /// Whether this flight has ended (until the next Setup).
    bool HasEnded() const { return ended_; }

    float speedForward = 5.0f;
    float lifeDistance = 10.0f;
    float moveDistance = 0.0f;
    std::int32_t maxPierceTimes = 0;
    Skill::BaseSkill* baseSkill = nullptr;
    /// The run whose formulas and hero the flight reads, handed in by the shooter before Setup;
    /// null outside a run (the flight then deals no damage).
    Engine::Ref<GameManager> gameManager;
    std::int32_t currentPierceTimes = 0;
    Engine::ObjectTemplate hitFX;
    bool hasAddPierceTimes = false;
    glm::vec3 curDir{0.0f};

    static constexpr int thisFrameFxMaxCount = 2;

protected:
    Engine::PhysicsBody* rb() const { return rb_.Get(); }
    /// The flight's run, its hero and its hero sheet; null outside a run.
    GameManager* Run() const { return gameManager.Get(); }
    BaseHero* RunHero() const;
    PlayerData* Sheet() const;
    /// The enemy a collider belongs to (its object or an ancestor), or null.
    static BaseEnemy* EnemyOf(Engine::Collider& collider);
    /// How the flight hands its object back (a pool's give-back), or empty to destroy it.
    std::function<void()> destroyAction_;

private:
    static inline int thisFrameFxCount = 0;
    static inline double thisFrameTime = -1.0;
    Engine::Ref<Engine::PhysicsBody> rb_;
    bool ended_ = false;
};

}  // namespace Quarn::Game
