// BlackKnightController: a boss whose attack states switch its body, shield and axe volumes.
#pragma once

#include <cstdint>
#include <string>

#include "creatures/enemy/controllers/SimpleMonsterController.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Creature::Enemy::BlackKnight {

/// The states are the names of its skills: a shield attack, a straight attack with the axe, and
/// the walk forward, during which the hero's body contact does not hurt it. Each life starts
/// walking (body on, shield and axe off), and the volume steps of an earlier life stop.
class BlackKnightController : public SimpleMonsterController {
public:
    static constexpr const char* State_ShieldAttack = "ShieldAttack";
    static constexpr const char* State_StraightAttack = "StraightAttack";
    static constexpr const char* State_Walk = "WalkFWD";

    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
              float atkCoef) override;
    void HealthValueChange(IWeapon* weapon, DamageOrigin origin, std::int64_t change, bool isCrit,
                           bool isHyperCrit) override;
    /// Plays the state at speed 1 and starts the volume steps that belong to it.
    void ChangeState(const std::string& state) override;

    Engine::Task<void> OnShieldAttack();
    Engine::Task<void> OnStraightAttack();
    void OnWalk();

    Engine::Ref<Engine::Collider> axeCollider;
    Engine::Ref<Engine::Collider> bodyCollider;
    Engine::Ref<Engine::Collider> shieldCollider;
    float straightFinishTime = 1.1f;
    float straightBackTime = 0.15f;
    float shieldFinishTime = 0.6f;
    float shieldBackTime = 0.4f;

private:
    void SetVolumes(bool body, bool shield, bool axe);
    void SetBody(bool on);
    /// Body on with the shield or the axe; after finishTime the body and that volume off; after
    /// backTime the body on again.
    Engine::Task<void> AttackVolumes(bool shield, float finishTime, float backTime);
    std::uint64_t life_ = 0;
};

}  // namespace Quarn::Creature::Enemy::BlackKnight

namespace Quarn::Game {
using Creature::Enemy::BlackKnight::BlackKnightController;
}  // namespace Quarn::Game
