/*
 * Ties the wall's life to an event of the run. Init subscribes DestroySelf to the boss meeting,
 * and a meeting in the current area leaves an effect and goes on to OnDeath. Death, disabling and
 * destruction each end in StopListening, where listening_ makes repeated calls harmless.
 */
#include "creatures/enemy/controllers/BossWallController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Creature::Enemy {

void BossWallController::Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
                              float atkCoef) {
    SimpleMonsterController::Init(std::move(creatureConfig), hpCoef, atkCoef);
    // Drops a subscription left from an earlier Init before adding a new one, so one meeting does
    // not call DestroySelf twice.
    StopListening();
    if (Game::GameManager* run = Run()) {
        run->OnBigBossMeet.Add(this, &BossWallController::DestroySelf);
        listening_ = true;
    }
}

void BossWallController::StopListening() {
    if (Game::GameManager* run = Run(); listening_ && run != nullptr) {
        run->OnBigBossMeet.Remove(this, &BossWallController::DestroySelf);
    }
    listening_ = false;
}

void BossWallController::DestroySelf(BaseEnemy* boss) {
    // A wall already dead must not break again, and without a world generator there is no current
    // area to compare with.
    if (boss == nullptr || IsDead() || !Game::WorldGenerator::IsExist()) {
        return;
    }
    const Game::AreaNode* current = Game::WorldGenerator::Instance()->curAreaNode;
    if (current == nullptr || boss->AreaID != current->ID) {
        return;
    }
    if (destroyFX.IsValid()) {
        // The effect hangs under the run's cast object node rather than the wall, so it does not
        // depend on the wall staying active.
        Engine::SceneObject* parent = Run()->GetCastObjNode();
        if (Engine::SceneObject* fx = destroyFX.Instantiate(GetWorld(), parent)) {
            fx->GetTransform().SetPosition(GetTransform().Position());
            fx->GetTransform().SetRotation(
                glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
    }
    OnDeath();
}

void BossWallController::OnDeath() {
    StopListening();
    SimpleMonsterController::OnDeath();
}

void BossWallController::OnDisable() {
    // Taken back to the pool without dying (too far, restart): the next Init listens again.
    StopListening();
}

void BossWallController::OnDestroy() {
    StopListening();
    SimpleMonsterController::OnDestroy();
}

}  // namespace Quarn::Creature::Enemy
