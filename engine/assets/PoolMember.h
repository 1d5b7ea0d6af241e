// PoolMember: what a named pool keeps of one object it made, so that reuse walks nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/Ref.h"

namespace Engine {

class Component;
class SceneObject;

/// The record a NamedObjectPool keeps for each object it made. It says where the object sits in
/// the pool's books (out, between lists, parked, or leaving for good) and at which index of
/// that list, so every move between lists is a swap at a known place. It also holds what the
/// object was when its template had just built it: the root's local placement, and the objects
/// and components of its subtree in hook order. Those are collected when the object is made and
/// again only when its subtree changed since (SceneObject::SubtreeRevision), so a spawn or a
/// despawn searches nothing in the usual case, while children and components added during a
/// life are part of the object from then on. A descendant that is itself a pooled object's root
/// (an effect spawned under it) is left to its own pool. Main thread only.
struct PoolMember {
    enum class State : std::uint8_t {
        Out,        ///< handed out; in the pool's live list
        InTransit,  ///< being placed or given back (its hooks may be running); in no list
        Parked,     ///< kept for reuse; in its template's parked list
        Leaving,    ///< destroyed or about to be; in no list
    };

    /// A record of object as its template has just built it.
    explicit PoolMember(SceneObject& object);
    ~PoolMember();
    PoolMember(const PoolMember&) = delete;
    PoolMember& operator=(const PoolMember&) = delete;

    /// Collects the subtree's objects and components again when it changed since the last time.
    void Refresh();

    /// Puts the root's local position, rotation and scale back to the template's.
    void RestoreTransform() const;
    /// OnSpawn on each component of the subtree, parents first; stops when a hook gives the
    /// object back meanwhile. poolName goes into the log when a hook throws.
    void SendSpawn(std::string_view poolName);
    /// OnDespawn on each component of the subtree, children first.
    void SendDespawn(std::string_view poolName);

    SceneObject* raw;  ///< the object's address, the pool's key for it (valid while alive)
    Ref<SceneObject> object;
    State state = State::InTransit;
    std::size_t position = 0;  ///< index in the live or parked list its state names
    std::uint64_t life = 0;    ///< which handing-out this is; delayed despawns check it
    std::vector<PoolMember*>* parkedList = nullptr;  ///< where its template's kept objects wait
    glm::vec3 localPosition;
    glm::quat localRotation;
    glm::vec3 localScale;
    std::vector<Ref<SceneObject>> subtree;  ///< the root first, then its descendants, preorder
    std::vector<Ref<Component>> hooked;     ///< the subtree's components, in the same order
    std::uint64_t revision = 0;             ///< the subtree's revision when they were collected
    CancellationRegistration onDestroyed;   ///< takes the record off the books when it dies
};

}  // namespace Engine
