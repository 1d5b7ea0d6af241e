// BossWallController: the wall in front of a boss, which breaks when that boss's fight starts.
#pragma once

#include "creatures/enemy/controllers/SimpleMonsterController.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Creature::Enemy {

/// Listens to the run's big-boss meetings from each Init until its death (or its leaving play
/// any other way, so a wall taken back and spawned again listens once).
class BossWallController : public SimpleMonsterController {
public:
    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
              float atkCoef) override;
    void OnDeath() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Breaks the wall when the met boss belongs to the current area node.
    void DestroySelf(BaseEnemy* boss);

    /// Left where the wall breaks (set in the template).
    Engine::ObjectTemplate destroyFX;

private:
    void StopListening();
    bool listening_ = false;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::BossWallController;
}  // namespace Quarn::Game
