/*
 * Places the object relative to the hero by way of the creature beside it, which leads to the run
 * and then to the hero node.
 */
#include "creatures/enemy/controllers/FollowPlayerWalk.h"

#include "creatures/Creature.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"

namespace Quarn::Creature::Enemy {

void FollowPlayerWalk::OnUpdate() {
    if (!looked_) {
        walker_ = GetSceneObject().GetComponent<Creature>();
        // Set even when no creature was found, so the search is not repeated on later frames.
        looked_ = true;
    }
    const Creature* walker = walker_.Get();
    Game::GameManager* run = walker != nullptr ? walker->Run() : nullptr;
    if (run == nullptr) {
        return;
    }
    const Engine::SceneObject* hero = run->GetHeros();
    if (hero == nullptr) {
        return;
    }
    glm::vec3 position = GetTransform().Position();
    // Assigned outright, with no smoothing: a hero at z 10 and the default 2.4 put the object at
    // 12.4.
    position.z = hero->GetTransform().Position().z + keepDist;
    GetTransform().SetPosition(position);
}

}  // namespace Quarn::Creature::Enemy
