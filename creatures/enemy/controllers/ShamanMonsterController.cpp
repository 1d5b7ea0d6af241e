/*
 * Reads the shot origins afresh at each call; with none left, the list is empty.
 */
#include "creatures/enemy/controllers/ShamanMonsterController.h"

#include "creatures/enemy/controllers/NodePositions.h"

namespace Quarn::Creature::Enemy {

std::vector<glm::vec3> ShamanMonsterController::GetProjectileStartPos() {
    return NodePositions(projectileOrigins);
}

}  // namespace Quarn::Creature::Enemy
