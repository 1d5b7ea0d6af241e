// TrainingArea: the hero and a few dummy enemies to shoot at, in the run scene.
#pragma once

#include <memory>

#include "creatures/CreatureConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Engine {
class Scene;
}  // namespace Engine

namespace Quarn::Content {

/// Keeps a few red dummies ahead of the hero: each one that dies comes back after a moment,
/// further along the lane.
class TrainingDummySpawner : public Engine::Component {
public:
    int dummyCount = 5;
    float respawnDelay = 1.5f;
    /// The run the dummies stand in, handed in by BuildTrainingArea.
    Engine::Ref<Game::GameManager> gameManager;
    void OnStart() override;
    /// A ready dummy at (x, 0, z), in the run's list of enemies.
    Game::BaseEnemy* SpawnDummy(float x, float z);

private:
    void OnDummyDeath(Game::BaseEnemy* dummy);
    std::shared_ptr<Creature::CreatureConfig> config_ =
        std::make_shared<Creature::CreatureConfig>();
    int spawned_ = 0;
};

/// Adds the dummies of run to the run scene; nothing (with a console error) without a run.
void BuildTrainingArea(Engine::Scene& scene, Game::GameManager* run);

}  // namespace Quarn::Content
