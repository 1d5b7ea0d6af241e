// ShamanMonsterController: an enemy whose homing shots start from several points of its body.
#pragma once

#include <vector>

#include "creatures/enemy/IProjectileStart.h"
#include "creatures/enemy/controllers/SimpleMonsterController.h"

namespace Quarn::Creature::Enemy {

class ShamanMonsterController : public SimpleMonsterController, public IMultiTrackPlayerProjectile {
public:
    /// The world positions of projectileOrigins, in order; destroyed origins are skipped.
    std::vector<glm::vec3> GetProjectileStartPos() override;

    /// Start points of its homing projectiles (set in the template).
    std::vector<Engine::Ref<Engine::SceneObject>> projectileOrigins;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::ShamanMonsterController;
}  // namespace Quarn::Game
