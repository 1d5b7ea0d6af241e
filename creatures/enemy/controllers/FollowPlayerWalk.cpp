#include "creatures/enemy/controllers/FollowPlayerWalk.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"

namespace Quarn::Creature::Enemy {

void FollowPlayerWalk::OnUpdate() {
    if (!Game::GameManager::IsExist()) {
        return;
    }
    const Engine::SceneObject* hero = Game::GameManager::Instance()->GetHeros();
    if (hero == nullptr) {
        return;
    }
    glm::vec3 position = GetTransform().Position();
    position.z = hero->GetTransform().Position().z + keepDist;
    GetTransform().SetPosition(position);
}

}  // namespace Quarn::Creature::Enemy
