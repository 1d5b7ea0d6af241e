/*
 * Answers where each kind of shot starts by reading the origin nodes at the moment of the call, so
 * the points follow the nodes as they move.
 */
#include "creatures/enemy/boss/SoldierBossMonsterController.h"

#include "creatures/enemy/controllers/NodePositions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Creature::Enemy {

glm::vec3 SoldierBossMonsterController::PositionOf(
    const Engine::Ref<Engine::SceneObject>& origin) const {
    if (const Engine::SceneObject* node = origin.Get()) {
        return node->GetTransform().Position();
    }
    // Single shots fall back to the boss itself, but the double shot has no such fallback: its
    // list can be empty.
    return GetTransform().Position();
}

glm::vec3 SoldierBossMonsterController::GetStraightProjectileStartPos() {
    return PositionOf(StraightProjectileOrigin);
}

glm::vec3 SoldierBossMonsterController::GetHeavyProjectileStartPos() {
    return PositionOf(HeavyProjectileOrigin);
}

std::vector<glm::vec3> SoldierBossMonsterController::GetDoubleProjectileStartPos() {
    return NodePositions(DoubleProjectileOrigin);
}

}  // namespace Quarn::Creature::Enemy
