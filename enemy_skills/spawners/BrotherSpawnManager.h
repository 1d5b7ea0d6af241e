// BrotherSpawnManager: brings the rival companion into the run.
#pragma once

#include <memory>
#include <vector>

#include "creatures/enemy/EnemyConfig.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/RunForward.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// Makes a companion on every CreateBro (the companion trigger calls it on each hero entry) and
/// whenever the hero passes the next z of its schedule (at most one a frame). A restart puts the
/// schedule back to its first entry and forgets the companions made; the spawner's pools deal
/// with the companions themselves.
class BrotherSpawnManager : public Framework::InSceneSingleton<BrotherSpawnManager> {
public:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Requests one companion (not awaited: it arrives when its pool is ready).
    void CreateBro();
    /// Installs a schedule: sorted ascending in place and kept as that very list.
    void SaveBrotherSpawnPos(std::shared_ptr<std::vector<float>> spawnPos);
    /// The schedule check of each frame.
    void CheckSpawnBrother();
    /// Listener of the run's restart.
    void OnReset();
    /// The world z of the run's hero node (0 without one).
    float heroPos() const;

    std::shared_ptr<const Creature::Enemy::EnemyConfig> broConfig;
    /// The run whose hero the schedule follows and whose restart resets it, handed in by the
    /// run scene before the first frame.
    Engine::Ref<GameManager> gameManager;
    /// The companion's parent; the run's enemy root when unset.
    Engine::Ref<Engine::SceneObject> enemyRoot;
    float broSpawnHeight = 0.0f;
    std::shared_ptr<std::vector<float>> broSpawnPos = std::make_shared<std::vector<float>>();
    std::vector<Engine::Ref<Engine::SceneObject>> broList;
    int curCheckIdx = 0;

    /// The area id every companion is spawned with.
    static constexpr const char* kAreaID = "Bro";

private:
    bool listening_ = false;
};

}  // namespace Quarn::Game
