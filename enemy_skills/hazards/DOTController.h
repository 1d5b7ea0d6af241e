// DOTController: a patch of ground, beam or cloud that hurts the hero standing in it.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Game {

/// Knows nothing of enemies: it is given one hit's monster damage and two times. Its trigger
/// stays off until Setup's delay has passed; then a hero inside is hit at most once per
/// damageInterval (through the hero's defence) and, with UseSlow, steers at
/// setPlayerSpeedCoef while inside. A timed zone shrinks away and destroys itself; one without
/// an end time stays until its owner removes it. Whatever ends the zone (its end, its owner,
/// its pool) gives the hero its steering back when the hero was still inside, so no slow
/// outlives the zone.
class DOTController : public Engine::Component {
public:
    /// Starts the zone's life; called once right after the zone is made, never awaited.
    /// existTime 0 or less: the zone stays harmful until its owner destroys it.
    void Setup(std::int64_t damage, float delayTime, float existTime);

    bool UseDoScale = false;
    glm::vec3 targetScale{2.0f, 1.0f, 2.0f};
    float enlargeTime = 1.0f;
    bool UseSlow = false;
    float setPlayerSpeedCoef = 0.5f;
    float destroyTime = 1.0f;
    float damageInterval = 0.5f;
    /// A hit was dealt less than damageInterval ago.
    bool isHurtBefore = false;
    std::int64_t dmg = 0;
    /// The zone's trigger; the object's own collider when the template leaves it empty.
    Engine::Ref<Engine::Collider> col;

    /// Whether the trigger is on (the zone hurts).
    bool IsHarmful() const;
    /// Whether the zone holds the hero's steering now.
    bool IsSlowingHero() const { return slowedHero_.Get() != nullptr; }

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDespawn() override;

private:
    Engine::Task<void> Life(float delayTime, float existTime);
    Engine::Task<void> CoolDown();
    void SetTrigger(bool on);
    void LiftSlow();

    Engine::Task<void> life_;
    Engine::Task<void> coolDown_;
    Engine::Ref<BaseHero> slowedHero_;
};

}  // namespace Quarn::Game
