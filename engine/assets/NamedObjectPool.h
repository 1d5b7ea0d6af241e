// NamedObjectPool: a named pool of scene objects made from templates, with timed despawn.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/PoolMember.h"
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
/// A reused object starts a clean life: its root gets back the local position, rotation and
/// scale its template built it with (before the spawn's placement), and every component of its
/// subtree gets OnSpawn after placement and activation (the first time too) and OnDespawn when
/// it comes back, before deactivation. Coming back also kills the tweens bound to the objects
/// of its subtree. Components reset their own fields in those hooks.
///
/// Cost: a spawn or a despawn does a fixed amount of bookkeeping however many objects are out
/// or kept (hashed lookups and swaps at known places), plus one pass over the pooled object's
/// own components for its hooks.
///
/// Safety: despawning an object that is not out of this pool (never spawned here, or already
/// despawned) is refused and logged, so one object is never handed out twice; a delayed despawn
/// is dropped when the object was despawned and spawned again meanwhile, so it cannot cut a
/// later life short. Objects destroyed elsewhere (with their parent or scene) leave the books
/// when they die. Kept objects wait, inactive, under the pool's own root object, made in the
/// scene that is active when the pool is made; they go with that scene. A pool must outlive the
/// hooks it runs (do not destroy it from OnSpawn or OnDespawn). Main thread only.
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
    std::size_t CountSpawned() const { return live_.size(); }
    /// Whether object is out of this pool right now.
    bool IsSpawned(const SceneObject* object) const;

private:
    using MemberList = std::vector<PoolMember*>;

    /// The kept objects of the template (the list of the last template asked for is cached).
    MemberList& ParkedFor(const ObjectTemplate& objectTemplate);
    /// The record of an object this pool made and still knows, or null.
    PoolMember* Find(const SceneObject* object) const;
    /// A kept object of the list that is not dying, or null.
    PoolMember* TakeParked(MemberList& parked);
    /// A new object of the template, recorded and watched for its destruction; null (logged)
    /// when the template fails to build.
    PoolMember* Make(const ObjectTemplate& objectTemplate, MemberList& parked);
    /// Takes a dead object's record off the books.
    void Forget(PoolMember& member);
    /// Ends the object's running work: its tweens and the tasks its components own.
    void StopOwnedWork(SceneObject& object);
    bool DespawnNow(SceneObject* object);
    /// Despawns object after the delay unless its life changed meanwhile.
    bool DespawnIfStillIn(SceneObject* object, std::uint64_t life);
    friend class NamedObjectPoolDelays;

    World& world_;
    std::string name_;
    std::size_t maxKept_;
    Ref<SceneObject> root_;
    std::unordered_map<const SceneObject*, std::unique_ptr<PoolMember>> members_;
    std::unordered_map<std::string, MemberList> parked_;  // by template key; nodes never move
    MemberList live_;
    const ObjectTemplate* lastTemplate_ = nullptr;
    std::string lastKey_;
    MemberList* lastParked_ = nullptr;
    std::uint64_t nextLife_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Engine
