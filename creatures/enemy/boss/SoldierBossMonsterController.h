// SoldierBossMonsterController: a summoner whose straight, heavy and double shots start from
// points of its own.
#pragma once

#include <vector>

#include "creatures/enemy/IProjectileStart.h"
#include "creatures/enemy/boss/SummonerMonsterController.h"

namespace Quarn::Creature::Enemy {

/// The origins give their current world positions; an unset origin gives the boss's position.
class SoldierBossMonsterController : public SummonerMonsterController,
                                     public IStraightProjectile,
                                     public IHeavyProjectile,
                                     public IDoubleProjectile {
public:
    glm::vec3 GetStraightProjectileStartPos() override;
    glm::vec3 GetHeavyProjectileStartPos() override;
    /// Positions of DoubleProjectileOrigin, in order, in a new list (destroyed ones skipped).
    std::vector<glm::vec3> GetDoubleProjectileStartPos() override;

    Engine::Ref<Engine::SceneObject> StraightProjectileOrigin;
    Engine::Ref<Engine::SceneObject> HeavyProjectileOrigin;
    std::vector<Engine::Ref<Engine::SceneObject>> DoubleProjectileOrigin;

private:
    glm::vec3 PositionOf(const Engine::Ref<Engine::SceneObject>& origin) const;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::SoldierBossMonsterController;
}  // namespace Quarn::Game
