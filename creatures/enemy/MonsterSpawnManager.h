// MonsterSpawnManager: the run's one factory of enemies, with a pool per configuration.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>

#include "creatures/CreatureConfig.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyType.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateHandles.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/InSceneSingleton.h"

namespace Engine {
class NamedObjectPool;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Creature::Enemy {

/// Every enemy of a run comes from here: the world's placements, summons, companions. Each
/// configuration's body template is loaded once, its enemies are recycled through its own pool,
/// and each spawn is initialised, wired to the run's events by its type and announced.
///
/// An enemy's death is handled in a fixed order: the boss routing (the run's boss-death events
/// or the tower's advance), then the release to the pool (out of the live list, deactivated),
/// then the listeners of OnGenerateEnemy (the run manager's drops), then later subscribers.
///
/// A template that fails to load ends its pool creation and every request waiting on that pool
/// with the error (logged when nobody observes it); a request still waiting when the run is left
/// ends the same way. An enemy released after the run was left is destroyed.
class MonsterSpawnManager : public Framework::InSceneSingleton<MonsterSpawnManager> {
public:
    /// Released enemies kept per configuration; further ones are destroyed.
    static constexpr std::size_t kMaxKeptPerPool = 20;

    MonsterSpawnManager();
    ~MonsterSpawnManager() override;

    /// Where body templates are loaded from by key; without it each configuration's own
    /// template serves, taken at the next frame.
    Engine::TemplateRegistry* templates = nullptr;
    /// The run the enemies fight in, handed in by the run scene; each enemy gets it before its
    /// Init. Without it the enemies are outside any run's record.
    Engine::Ref<Game::GameManager> gameManager;

    /// Every enemy taken from a pool, once initialised, typed and wired.
    Engine::Event<BaseEnemy*> OnGenerateEnemy;

    /// Spawns one enemy of the configuration at createPos under createRoot for the area; the
    /// callback (when given) receives it. Callers start it and do not wait for it.
    Engine::Task<void> CreateMonster(std::shared_ptr<const CreatureConfig> config,
                                     Engine::SceneObject* createRoot, glm::vec3 createPos,
                                     std::string areaID, Quarn::Enemy::EnemyType enemyType,
                                     float hpCoef, float atkCoef,
                                     std::function<void(BaseEnemy*)> callback = nullptr);
    /// Loads the configuration's template and makes its pool.
    Engine::Task<void> CreatePool(std::shared_ptr<const CreatureConfig> config);
    /// The configuration's template, loaded once.
    Engine::Task<Engine::ObjectTemplate> LoadAndCachePrefab(
        std::shared_ptr<const CreatureConfig> config);

    void OnSmallBossDeath(BaseEnemy* enemy);
    void OnBigBossDeath(BaseEnemy* enemy);
    void OnChallengeTowerBossDeath(BaseEnemy* enemy);
    void OnHeroTooFar(BaseEnemy* enemy);
    void OnEnemyDeath(BaseEnemy* enemy);
    void OnGameRestart(BaseEnemy* enemy);
    /// The run is left: loaded templates are released and the pools forgotten.
    void ReleaseAllPrefabs(Event::EventArgs& args);

    void OnStart() override;
    void OnDestroy() override;

    /// Whether the configuration has its pool.
    bool HasPool(const CreatureConfig& config) const;
    /// Released enemies of the configuration waiting in its pool.
    std::size_t CountKept(const CreatureConfig& config) const;
    /// Template loads begun (one per configuration and run).
    int TemplateLoads() const { return templateLoads_; }

private:
    Game::GameManager* Run() const { return gameManager.Get(); }

    struct Pool {
        std::shared_ptr<const CreatureConfig> config;
        Engine::ObjectTemplate body;
        std::unique_ptr<Engine::NamedObjectPool> pool;
    };
    struct PoolCreation {
        bool failed = false;
        std::string error;
    };

    /// Back to the pool of the configuration of its last life.
    void Release(BaseEnemy* enemy);
    void WireEnemy(BaseEnemy& enemy, Quarn::Enemy::EnemyType enemyType);

    std::map<const CreatureConfig*, Pool> poolDictionary;
    std::map<const CreatureConfig*, Engine::ObjectTemplate> prefabCache;
    std::map<const CreatureConfig*, Engine::TemplateHandle> handleCache;
    std::map<const CreatureConfig*, std::shared_ptr<PoolCreation>> creatingPoolTasks;
    int templateLoads_ = 0;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::MonsterSpawnManager;
}  // namespace Quarn::Game
