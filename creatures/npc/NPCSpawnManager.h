// NPCSpawnManager: the run scene's factory of non-player characters.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>

#include "creatures/npc/NPCConfig.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateHandles.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/InSceneSingleton.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Creature::NPC {

/// Hands out placed copies of the characters the world generator puts in event areas. Each
/// configuration's body template is loaded once and gets one pool; requests that arrive while
/// that pool is being made wait for the same creation. Nothing in a run gives a character back:
/// they go with the run scene. Leaving the run ("OnLeaveInGame") lets go of every template and
/// pool. Main thread only.
class NPCSpawnManager : public Framework::InSceneSingleton<NPCSpawnManager> {
public:
    using Pool = Engine::ObjectPool<Engine::Ref<Engine::SceneObject>>;

    /// Where the characters' templates are registered; set by the run scene.
    Engine::TemplateRegistry* templates = nullptr;

    /// A character of the configuration, active, under createRoot at createPos. Fails with the
    /// load's error when its template cannot be loaded; null when the run was left meanwhile
    /// or the template makes nothing.
    Engine::Task<Engine::SceneObject*> CreateNPC(std::shared_ptr<const NPCConfig> config,
                                                 Engine::Ref<Engine::SceneObject> createRoot,
                                                 glm::vec3 createPos);
    /// Loads the configuration's template and makes its pool.
    Engine::Task<void> CreatePool(std::shared_ptr<const NPCConfig> config);
    /// The configuration's template, loaded once.
    Engine::Task<Engine::ObjectTemplate> LoadAndCachePrefab(
        std::shared_ptr<const NPCConfig> config);
    /// Lets go of every load, template and pool.
    void ReleaseAllPrefabs(Event::EventArgs& args);

    /// The configuration's pool, or null while it has none.
    Pool* FindPool(const NPCConfig* config) const;

    static constexpr std::size_t kInitialCapacity = 1;
    static constexpr std::size_t kMaxKept = 10;

    void OnStart() override;
    void OnDestroy() override;

private:
    struct PoolCreation {
        Engine::TaskCompletionSource<void> done;
    };
    Engine::Task<void> RunPoolCreation(std::shared_ptr<const NPCConfig> config,
                                       std::shared_ptr<PoolCreation> creation);

    std::map<const NPCConfig*, std::unique_ptr<Pool>> poolDictionary;
    std::map<const NPCConfig*, Engine::ObjectTemplate> prefabCache;
    std::map<const NPCConfig*, Engine::TemplateHandle> handleCache;
    std::map<const NPCConfig*, std::shared_ptr<PoolCreation>> creatingPoolTasks;
    // The configurations are keyed by address: keep them alive while they key anything.
    std::map<const NPCConfig*, std::shared_ptr<const NPCConfig>> keptConfigs;
    // Counts the runs left, so a load that finishes after leaving makes no pool.
    std::uint64_t generation_ = 0;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Creature::NPC
