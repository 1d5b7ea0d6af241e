/*
 * Turns spawn requests into enemies taken from a pool per configuration, and takes them back when
 * they die, fall too far behind or the game restarts. CreateMonster makes sure the pool exists,
 * spawns a body, records it with the run, then initialises, wires and announces it. The first
 * request for a configuration loads the template and builds the pool, while later ones wait on a
 * shared creation record. The handlers wired to each enemy end in Release. Leaving the run empties
 * the caches and fails open creations, so a request resuming from a wait has to check its record
 * again.
 */
#include "creatures/enemy/MonsterSpawnManager.h"

#include <stdexcept>

#include "creatures/enemy/EnemyConfig.h"
#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "run/GameManager.h"

namespace Quarn::Creature::Enemy {

MonsterSpawnManager::MonsterSpawnManager() = default;
// Defined here because destroying the pools needs the complete NamedObjectPool type, which the
// header only declares.
MonsterSpawnManager::~MonsterSpawnManager() = default;

void MonsterSpawnManager::OnStart() {
    subscriptions_.Add(
        Bus::Subscribe<Bus::OnLeaveInGame>(this, &MonsterSpawnManager::ReleaseAllPrefabs));
}

void MonsterSpawnManager::OnDestroy() {
    subscriptions_.Clear();
    // Creations still open are marked through their shared records, so a load or a waiting request
    // that resumes later finds the failure and throws.
    for (auto& [config, creation] : creatingPoolTasks) {
        creation->failed = true;
        creation->error = "the enemy spawner is gone";
    }
}

// Pools are keyed by the address of the configuration, so two configurations with equal contents
// have separate pools.
bool MonsterSpawnManager::HasPool(const CreatureConfig& config) const {
    return poolDictionary.contains(&config);
}

std::size_t MonsterSpawnManager::CountKept(const CreatureConfig& config) const {
    auto found = poolDictionary.find(&config);
    return found == poolDictionary.end() ? 0
                                         : found->second.pool->CountKept(found->second.body.Key());
}

Engine::Task<void> MonsterSpawnManager::CreateMonster(std::shared_ptr<const CreatureConfig> config,
                                                      Engine::SceneObject* createRoot,
                                                      glm::vec3 createPos, std::string areaID,
                                                      Quarn::Enemy::EnemyType enemyType,
                                                      float hpCoef, float atkCoef,
                                                      std::function<void(BaseEnemy*)> callback) {
    if (config == nullptr) {
        throw std::invalid_argument("an enemy needs a configuration");
    }
    // Watches the parent across the waits below; the raw pointer is only compared with null
    // afterwards, never followed.
    const Engine::Ref<Engine::SceneObject> root(createRoot);
    const CreatureConfig* key = config.get();
    if (!poolDictionary.contains(key)) {
        auto creating = creatingPoolTasks.find(key);
        if (creating == creatingPoolTasks.end()) {
            co_await CreatePool(config);
        } else {
            // Another request makes the pool: look again every frame until it is there, and end
            // with its error when it failed (or the run was left meanwhile).
            const std::shared_ptr<PoolCreation> creation = creating->second;
            while (!poolDictionary.contains(key)) {
                if (creation->failed) {
                    throw std::runtime_error(creation->error);
                }
                co_await Engine::NextFrame();
            }
        }
    }
    // Looked up only after the last wait, since the pools may be cleared while a request is
    // suspended.
    Pool& entry = poolDictionary.at(key);
    // A null parent is allowed and spawns without one; only a parent that was given and has since
    // been destroyed is an error.
    if (createRoot != nullptr && root.Get() == nullptr) {
        throw std::runtime_error("the parent of an enemy of '" + config->ID +
                                 "' was destroyed before it spawned");
    }
    Engine::SceneObject* object =
        entry.pool->Spawn(entry.body, createPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), root.Get());
    if (object == nullptr) {
        throw std::runtime_error("the body of enemy '" + config->ID + "' failed to build");
    }
    auto* enemy = object->GetComponent<BaseEnemy>();
    if (enemy == nullptr) {
        co_return;
    }
    // The body is already out of the pool here, so it goes back before the early return; it has
    // not been recorded with the run yet.
    if (dynamic_cast<const EnemyConfig*>(config.get()) == nullptr) {
        entry.pool->Despawn(object);
        Engine::Log::Error("Enemy '{}' has no enemy configuration; nothing is spawned", config->ID);
        co_return;
    }
    enemy->gameManager = gameManager;
    if (Game::GameManager* run = Run()) {
        run->GameData().AddEnemy(enemy);
    }
    enemy->Init(config, hpCoef, atkCoef);
    // Has to come before OnGenerateEnemy and the callback, because wiring clears the enemy's
    // events and would wipe any listener they had added.
    WireEnemy(*enemy, enemyType);
    enemy->AreaID = std::move(areaID);
    enemy->InitType(enemyType);
    OnGenerateEnemy.Invoke(enemy);
    if (callback) {
        callback(enemy);
    }
}

void MonsterSpawnManager::WireEnemy(BaseEnemy& enemy, Quarn::Enemy::EnemyType enemyType) {
    // Listeners of an earlier life in the pool go first.
    enemy.OnEnemyDeath.Clear();
    enemy.OnGameRestart.Clear();
    enemy.OnHeroTooFar.Clear();
    // The routing handler is added ahead of OnEnemyDeath, which releases the enemy. An EliteBoss
    // gets OnSmallBossDeath and then OnEnemyDeath; a NormalEnemy or a Chest gets OnEnemyDeath
    // alone.
    if (Quarn::Enemy::IsSmallBossType(enemyType)) {
        enemy.OnEnemyDeath.Add(this, &MonsterSpawnManager::OnSmallBossDeath);
    } else if (Quarn::Enemy::IsBigBossType(enemyType)) {
        enemy.OnEnemyDeath.Add(this, &MonsterSpawnManager::OnBigBossDeath);
    } else if (Quarn::Enemy::IsChallengeBossType(enemyType)) {
        if (Game::GameManager* run = Run()) {
            run->OnMeetChallengeTowerBoss.Invoke(&enemy);
        }
        enemy.OnEnemyDeath.Add(this, &MonsterSpawnManager::OnChallengeTowerBossDeath);
    }
    enemy.OnHeroTooFar.Add(this, &MonsterSpawnManager::OnHeroTooFar);
    enemy.OnEnemyDeath.Add(this, &MonsterSpawnManager::OnEnemyDeath);
    enemy.OnGameRestart.Add(this, &MonsterSpawnManager::OnGameRestart);
    // The action is stored in the enemy and may run after either side is destroyed, so it holds
    // references that it checks instead of raw pointers.
    const Engine::Ref<BaseEnemy> self(&enemy);
    const Engine::Ref<MonsterSpawnManager> spawner(this);
    enemy.SetDestroyAction([self, spawner] {
        if (spawner.Get() != nullptr && self.Get() != nullptr) {
            spawner->Release(self.Get());
        }
    });
}

Engine::Task<void> MonsterSpawnManager::CreatePool(std::shared_ptr<const CreatureConfig> config) {
    const CreatureConfig* key = config.get();
    auto creation = std::make_shared<PoolCreation>();
    // Published before the first wait, so a second request for the same configuration finds it and
    // waits instead of loading again.
    creatingPoolTasks[key] = creation;
    Engine::ObjectTemplate body;
    try {
        body = co_await LoadAndCachePrefab(config);
    } catch (const std::exception& error) {
        creation->failed = true;
        creation->error = error.what();
        // Leaving the run clears this map, and a new creation may since have started under the
        // same key; comparing the records keeps this failure from erasing that one.
        if (auto found = creatingPoolTasks.find(key);
            found != creatingPoolTasks.end() && found->second == creation) {
            creatingPoolTasks.erase(found);
        }
        throw;
    }
    if (creation->failed) {
        // The run was left while the template loaded: what the load cached goes too.
        if (auto handle = handleCache.find(key); handle != handleCache.end()) {
            handle->second.Release();
            handleCache.erase(handle);
        }
        prefabCache.erase(key);
        throw std::runtime_error(creation->error);
    }
    Pool pool;
    // Keeps the configuration alive as long as its pool, so its address, which is the map key,
    // cannot be reused by another one.
    pool.config = config;
    pool.body = std::move(body);
    pool.pool = std::make_unique<Engine::NamedObjectPool>(GetWorld(), "EnemyPool_" + config->ID,
                                                          kMaxKeptPerPool);
    // There is no wait between adding the pool and erasing the record, so other requests never see
    // the configuration with neither.
    poolDictionary.insert_or_assign(key, std::move(pool));
    creatingPoolTasks.erase(key);
}

Engine::Task<Engine::ObjectTemplate> MonsterSpawnManager::LoadAndCachePrefab(
    std::shared_ptr<const CreatureConfig> config) {
    const CreatureConfig* key = config.get();
    if (auto cached = prefabCache.find(key); cached != prefabCache.end()) {
        co_return cached->second;
    }
    // Counted before the outcome is known, so a failed load counts too, while a cached template
    // does not.
    ++templateLoads_;
    const std::string templateKey = config->AssetRefPrefab3D.Key();
    Engine::ObjectTemplate loaded;
    if (templates != nullptr) {
        Engine::TemplateHandle handle = templates->LoadAsync(templateKey);
        co_await handle.Completion();
        if (handle.Get() == nullptr) {
            throw std::runtime_error("the body template '" + templateKey + "' of enemy '" +
                                     config->ID + "' failed to load: " + handle.Error());
        }
        loaded = *handle.Get();
        // Kept so that the template can be released when the run is left.
        handleCache[key] = handle;
    } else {
        co_await Engine::NextFrame();
        if (!config->AssetRefPrefab3D.IsValid()) {
            throw std::runtime_error("enemy '" + config->ID + "' has no body template");
        }
        loaded = config->AssetRefPrefab3D;
    }
    prefabCache[key] = loaded;
    co_return loaded;
}

void MonsterSpawnManager::OnSmallBossDeath(BaseEnemy* enemy) {
    if (Game::GameManager* run = Run()) {
        run->OnSmallBossDeath.Invoke(enemy);
    }
}

void MonsterSpawnManager::OnBigBossDeath(BaseEnemy* enemy) {
    if (Game::GameManager* run = Run()) {
        run->OnBigBossDeath.Invoke(enemy);
    }
}

void MonsterSpawnManager::OnChallengeTowerBossDeath(BaseEnemy*) {
    Bus::Send<Bus::TriggerNextChallenge>();
}

// The run hears of it before the release, while the enemy is still in the live list and active.
void MonsterSpawnManager::OnHeroTooFar(BaseEnemy* enemy) {
    if (Game::GameManager* run = Run()) {
        run->OnEnemyTooFar.Invoke(enemy);
    }
    Release(enemy);
}

void MonsterSpawnManager::OnEnemyDeath(BaseEnemy* enemy) {
    Release(enemy);
}

void MonsterSpawnManager::OnGameRestart(BaseEnemy* enemy) {
    Release(enemy);
}

// Several paths can lead here for one enemy: death, distance, restart and its destroy action. The
// configuration of its last Init decides which pool takes it.
void MonsterSpawnManager::Release(BaseEnemy* enemy) {
    if (enemy == nullptr) {
        return;
    }
    if (Game::GameManager* run = Run()) {
        run->GameData().RemoveEnemy(enemy);
    }
    Engine::SceneObject& object = enemy->GetSceneObject();
    const auto& config = enemy->m_baseConfig();
    auto found = config != nullptr ? poolDictionary.find(config.get()) : poolDictionary.end();
    if (found == poolDictionary.end()) {
        // Its pool went with the run being left: nothing will take it again.
        object.Destroy();
        return;
    }
    // Already back in the pool, so a second release in the same life ends here and does not
    // despawn it twice.
    if (!found->second.pool->IsSpawned(&object)) {
        return;
    }
    found->second.pool->Despawn(&object);
}

// Enemies still out when the pools are dropped find no pool in Release and are destroyed there.
void MonsterSpawnManager::ReleaseAllPrefabs(Event::EventArgs&) {
    for (auto& [config, handle] : handleCache) {
        handle.Release();
    }
    handleCache.clear();
    prefabCache.clear();
    poolDictionary.clear();
    // Marked before the map is cleared, since afterwards the records can be reached only by the
    // requests that hold them.
    for (auto& [config, creation] : creatingPoolTasks) {
        creation->failed = true;
        creation->error = "the run was left before the enemy pool was made";
    }
    creatingPoolTasks.clear();
}

}  // namespace Quarn::Creature::Enemy
