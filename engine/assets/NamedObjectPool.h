// NamedObjectPool: a named pool of scene objects made from templates, with timed despawn.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace Engine {

class SceneObject;
class World;

/// A pool such as "EffectPool": objects made from templates are spawned at a position and
/// rotation under a parent, and despawned (deactivated and kept for reuse) at once or after a
/// delay. Each template has its own list of kept objects, at most `maxKeptPerTemplate`; a
/// despawned object beyond that is destroyed.
///
/// Safety: despawning an object that is not out of this pool (never spawned here, or already
/// despawned) is refused and logged, so one object is never handed out twice; a delayed despawn
/// is dropped when the object was despawned and spawned again meanwhile, so it cannot cut a
/// later life short. Objects destroyed elsewhere (with their parent or scene) are forgotten.
/// Kept objects wait, inactive, under the pool's own root object, made in the scene that is
/// active when the pool is made; they go with that scene. Main thread only.
class NamedObjectPool {
public:
    /// A pool named name in world; its root object is created in the active scene.
    NamedObjectPool(World& world, std::string name, std::size_t maxKeptPerTemplate = 10000);
    /// Destroys the pool's root and every kept object.
    ~NamedObjectPool();
    NamedObjectPool(const NamedObjectPool&) = delete;
    NamedObjectPool& operator=(const NamedObjectPool&) = delete;

    /// An active object of template (kept or new) at position and rotation (world), under
    /// parent (the scene's root level when null); null when the template fails to build.
    SceneObject* Spawn(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                       const glm::quat& rotation, SceneObject* parent = nullptr);
    /// Gives object back at once when delaySeconds < 0, else after that many seconds of game
    /// time (or real time); false when it is not out of this pool.
    bool Despawn(SceneObject* object, float delaySeconds = -1.0f, TimeMode mode = TimeMode::Scaled);

    /// The pool's name.
    const std::string& Name() const { return name_; }
    /// Objects of template kept for reuse.
    std::size_t CountKept(const std::string& templateKey) const;
    /// Objects out of the pool.
    std::size_t CountSpawned() const;
    /// Whether object is out of this pool right now.
    bool IsSpawned(const SceneObject* object) const;

private:
    struct Spawned {
        Ref<SceneObject> object;
        std::string templateKey;
        std::uint64_t life = 0;
    };

    void ForgetDead();
    bool DespawnNow(SceneObject* object);
    /// Despawns object after the delay unless its life changed meanwhile.
    bool DespawnIfStillIn(SceneObject* object, std::uint64_t life);
    friend class NamedObjectPoolDelays;

    World& world_;
    std::string name_;
    std::size_t maxKept_;
    Ref<SceneObject> root_;
    std::map<std::string, std::vector<Ref<SceneObject>>, std::less<>> kept_;
    std::vector<Spawned> spawned_;
    std::uint64_t nextLife_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Engine
