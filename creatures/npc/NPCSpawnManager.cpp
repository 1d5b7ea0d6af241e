// NPCSpawnManager: loading, pooling and placing the run's characters.
#include "creatures/npc/NPCSpawnManager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/events/BusEvents.h"

namespace Quarn::Creature::NPC {

// Pools are keyed by the configuration's address, so two equal configurations at different
// addresses get separate pools. The parameters are taken by value because they must outlive the
// wait.
Engine::Task<Engine::SceneObject*> NPCSpawnManager::CreateNPC(
    std::shared_ptr<const NPCConfig> config, Engine::Ref<Engine::SceneObject> createRoot,
    glm::vec3 createPos) {
    if (!config) {
        Engine::Log::Error("NPCSpawnManager: a character was asked for without a configuration");
        co_return nullptr;
    }
    const NPCConfig* key = config.get();
    if (FindPool(key) == nullptr) {
        // Requests arriving while the pool is being made share one record and so one load. A
        // failed creation stays recorded too, so later requests await that record and start no new
        // load until ReleaseAllPrefabs clears it.
        std::shared_ptr<PoolCreation>& recorded = creatingPoolTasks[key];
        if (!recorded) {
            recorded = std::make_shared<PoolCreation>();
            // Keeps the configuration alive, so its address cannot be reused by another one while
            // it serves as a key.
            keptConfigs[key] = config;
            // The creation finishes the recorded source, which every request awaits; the task
            // itself runs on by itself.
            RunPoolCreation(config, recorded).Detach();
        }
        // Copied out of the map before the wait: ReleaseAllPrefabs may clear the map meanwhile,
        // which would leave the reference dangling.
        const std::shared_ptr<PoolCreation> creation = recorded;
        Engine::Task<void> ready = creation->done.GetTask();
        co_await ready;
    }
    // Looked up again because a creation can finish without storing a pool, when the run was left
    // during the load.
    Pool* pool = FindPool(key);
    if (pool == nullptr) {
        Engine::Log::Warning("NPCSpawnManager: the run was left before the character was placed");
        co_return nullptr;
    }
    Engine::Ref<Engine::SceneObject> placed = pool->Get();
    Engine::SceneObject* object = placed.Get();
    if (object == nullptr) {
        co_return nullptr;  // the template's builder failed, logged by the pool
    }
    object->SetParent(createRoot.Get(), false);
    object->GetTransform().SetPosition(createPos);
    co_return object;
}

// Runs detached, so no one would see an exception leave it. Each outcome is therefore passed to
// the recorded source; without that, the waiting requests would never resume.
Engine::Task<void> NPCSpawnManager::RunPoolCreation(std::shared_ptr<const NPCConfig> config,
                                                    std::shared_ptr<PoolCreation> creation) {
    try {
        co_await CreatePool(config);
    } catch (...) {
        creation->done.SetException(std::current_exception());
        co_return;
    }
    creation->done.SetResult();
}

Engine::Task<void> NPCSpawnManager::CreatePool(std::shared_ptr<const NPCConfig> config) {
    // Remembered before the load and compared after it. If the load starts at 4 and leaving the
    // run makes it 5, no pool is stored and CreateNPC finds none.
    const std::uint64_t generation = generation_;
    Engine::ObjectTemplate prefab = co_await LoadAndCachePrefab(config);
    if (generation != generation_) {
        co_return;  // the run was left while the template loaded
    }
    Engine::World* world = &GetSceneObject().GetWorld();
    // Captures the template and the world pointer by value, because the pool calls this long after
    // the coroutine has ended.
    auto create = [prefab, world]() -> Engine::Ref<Engine::SceneObject> {
        std::string error;
        Engine::SceneObject* made = prefab.Instantiate(*world, nullptr, &error);
        if (made == nullptr) {
            Engine::Log::Error("NPCSpawnManager: the character template '{}' made nothing: {}",
                               prefab.Key(), error);
        }
        return made;
    };
    auto take = [](Engine::Ref<Engine::SceneObject>& object) {
        if (object) {
            object->SetActive(true);
        }
    };
    auto park = [](Engine::Ref<Engine::SceneObject>& object) {
        if (object) {
            object->SetActive(false);
        }
    };
    auto discard = [](Engine::Ref<Engine::SceneObject>& object) {
        if (object) {
            object->Destroy();
        }
    };
    auto pool =
        std::make_unique<Pool>(create, take, park, discard, true, kInitialCapacity, kMaxKept);
    // Lets the pool recognise a reference whose object has been destroyed elsewhere.
    pool->SetValidity(
        [](const Engine::Ref<Engine::SceneObject>& object) { return static_cast<bool>(object); });
    poolDictionary[config.get()] = std::move(pool);
}

// Answers from the cache when it can. Its exceptions pass through CreatePool to RunPoolCreation,
// which hands them to the waiting requests.
Engine::Task<Engine::ObjectTemplate> NPCSpawnManager::LoadAndCachePrefab(
    std::shared_ptr<const NPCConfig> config) {
    const NPCConfig* key = config.get();
    if (const auto cached = prefabCache.find(key); cached != prefabCache.end()) {
        co_return cached->second;
    }
    if (templates == nullptr) {
        throw std::runtime_error("NPCSpawnManager: no template registry is set");
    }
    Engine::TemplateHandle handle = templates->LoadAsync(config->AssetRefPrefab3D.Key());
    // Stored before the wait so that leaving the run in the middle of a load can still release the
    // handle.
    handleCache[key] = handle;
    co_await handle.Completion();
    const Engine::ObjectTemplate* loaded = handle.Get();
    if (loaded == nullptr) {
        throw std::runtime_error("NPCSpawnManager: the character template '" +
                                 config->AssetRefPrefab3D.Key() +
                                 "' did not load: " + handle.Error());
    }
    prefabCache[key] = *loaded;
    co_return *loaded;
}

// The new generation tells a CreatePool still loading to give up. Waiting requests hold their own
// share of the creation record, so clearing the map does not take it from them. The kept
// configurations go last, after the maps keyed by their addresses.
void NPCSpawnManager::ReleaseAllPrefabs(Event::EventArgs& /*args*/) {
    ++generation_;
    for (auto& [config, handle] : handleCache) {
        handle.Release();
    }
    handleCache.clear();
    prefabCache.clear();
    poolDictionary.clear();
    creatingPoolTasks.clear();
    keptConfigs.clear();
}

// Never creates a pool; null means that none is ready for this configuration.
NPCSpawnManager::Pool* NPCSpawnManager::FindPool(const NPCConfig* config) const {
    const auto found = poolDictionary.find(config);
    return found == poolDictionary.end() ? nullptr : found->second.get();
}

void NPCSpawnManager::OnStart() {
    subscriptions_.Add(
        Bus::Subscribe<Bus::OnLeaveInGame>(this, &NPCSpawnManager::ReleaseAllPrefabs));
}

void NPCSpawnManager::OnDestroy() {
    subscriptions_.Clear();
}

}  // namespace Quarn::Creature::NPC
