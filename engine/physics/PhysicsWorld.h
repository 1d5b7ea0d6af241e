#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SweepAndPrune.h"

namespace Engine {

class Collider;
class PhysicsBody;
class SceneObject;
class World;

/// The physics of one World: it knows every collider and body that takes part, moves the
/// bodies each fixed step, finds the trigger contacts with a sweep-and-prune broad phase
/// along the lane axis and an exact shape test, and reports enter, stay and exit. It also
/// answers ray casts and overlap queries against layer masks.
///
/// One exists per World, on a hidden object of the persistent scene, made on first use by
/// PhysicsWorld::Of; it runs from the World's physics step hook, so no step runs while the
/// time scale is 0.
///
/// Contacts: a pair counts when at least one of the two is a trigger, both take part, they
/// sit on different objects (and are not moved by the same body) and their layers touch in
/// the collision matrix. Each step, pairs that began get OnTriggerEnter, pairs that held
/// since the last step get OnTriggerStay, then pairs that ended get OnTriggerExit. Every
/// active and enabled component of each object hears it (and of the body's object, when the
/// body sits on an ancestor), with the other collider as argument. A collider that stops
/// taking part (disabled, its object deactivated or destroyed) ends its contacts at once:
/// the other side hears the exit, and its own object too while that stays active.
///
/// Queries see the colliders as they were placed at the last physics step or at the first
/// query of the frame, whichever came later; SyncTransforms refreshes them by hand.
class PhysicsWorld : public Component {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The physics of `world`, made on first use.
    static PhysicsWorld& Of(World& world);

    PhysicsWorld();
    ~PhysicsWorld() override;

    /// Acceleration of bodies that use gravity.
    const glm::vec3& Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }

    /// One fixed step: move bodies, then report contacts. The World calls it.
    void Step(float dt);
    /// Re-reads every collider's placement now.
    void SyncTransforms();

    /// The nearest hit along a ray within maxDistance on layers in mask.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 uint32_t mask = PhysicsLayers::kDefaultRaycastMask,
                 TriggerQuery triggers = TriggerQuery::Collide);
    /// The same from an origin along a direction.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, uint32_t mask = PhysicsLayers::kDefaultRaycastMask,
                 TriggerQuery triggers = TriggerQuery::Collide);
    /// Every hit along a ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       uint32_t mask = PhysicsLayers::kDefaultRaycastMask,
                                       TriggerQuery triggers = TriggerQuery::Collide);
    /// Every collider touching the sphere.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         uint32_t mask = PhysicsLayers::kAllLayers,
                                         TriggerQuery triggers = TriggerQuery::Collide);
    /// Whether any collider touches the sphere.
    bool CheckSphere(const glm::vec3& center, float radius,
                     uint32_t mask = PhysicsLayers::kAllLayers,
                     TriggerQuery triggers = TriggerQuery::Collide);

    /// Colliders taking part, bodies moving, contacts held now.
    size_t ColliderCount() const { return colliderCount_; }
    size_t BodyCount() const { return bodyCount_; }
    size_t ContactCount() const { return contacts_.size(); }
    /// Whether the two colliders are in contact now.
    bool AreTouching(const Collider& a, const Collider& b) const;

    // Called by colliders and bodies as they start and stop taking part.
    void Register(Collider& collider);
    void Unregister(Collider& collider, bool notify);
    void Register(PhysicsBody& body);
    void Unregister(PhysicsBody& body);
    void MarkDirty() { dirty_ = true; }

private:
    struct Slot {
        Collider* collider = nullptr;
        CollisionShape shape;
        uint32_t layerBit = 0;
        bool trigger = false;
        const SceneObject* bodyOwner = nullptr;
    };
    struct Contact {
        uint64_t a, b;  // collider ids, a < b
        Collider* ca;
        Collider* cb;
        bool operator<(const Contact& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    enum class Kind { Enter, Stay, Exit };

    void EnsureSynced();
    void SyncSlots();
    bool Pairs(const Slot& a, const Slot& b) const;
    void Deliver(Kind kind, Collider& self, Collider& other, bool includeSelfObject);
    void DeliverPair(Kind kind, Collider& a, Collider& b);

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Slot> slots_;
    std::vector<Bounds> bounds_;
    std::vector<uint8_t> live_;
    std::vector<int> freeSlots_;
    std::vector<PhysicsBody*> bodies_;
    std::vector<Contact> contacts_;  // sorted
    std::vector<Contact> scratch_;
    std::vector<Contact> enteredBuffer_, stayedBuffer_, exitedBuffer_;
    SweepAndPrune broadPhase_;
    uint64_t nextId_ = 1;
    size_t colliderCount_ = 0;
    size_t bodyCount_ = 0;
    bool dirty_ = true;
    int64_t syncedFrame_ = -1;
    uint64_t stepHook_ = 0;
    World* hookedWorld_ = nullptr;
};

}  // namespace Engine
