#pragma once

#include <cstdint>
#include <limits>
#include <utility>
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
/// answers ray, sphere and capsule casts and overlap queries against layer masks.
///
/// One exists per World, on a hidden object of the persistent scene, made on first use by
/// PhysicsWorld::Of (the world's PhysicsWorld slot); it runs from the World's physics step hook, so
/// no step runs while the time scale is 0.
///
/// Contacts: a pair counts when at least one of the two is a trigger, both take part, they
/// sit on different objects (and are not moved by the same body) and their layers touch in
/// the collision matrix. Each step, pairs that began get OnTriggerEnter, pairs that held
/// since the last step get OnTriggerStay, then pairs that ended get OnTriggerExit. Every
/// active and enabled component of each object hears it (and of the body's object, when the
/// body sits on an ancestor), with the other collider as argument. A collider that stops
/// taking part (disabled, its object deactivated or destroyed) ends its contacts at once:
/// the other side hears the exit, and its own object too while that stays active. Only a
/// side that heard a contact's enter hears its exit: when a handler ends a contact while
/// the step's enters are still being delivered (a shot disabling itself at its first
/// target), the sides not yet told hear nothing of it.
///
/// Colliders that ask for continuous detection (Collider::SetContinuous) are swept from
/// where each step found them to where it leaves them; see there for what sweeps.
///
/// Queries see the colliders as they were placed at the last physics step or at the first
/// query of the frame, whichever came later; a collider that started or stopped taking part or
/// changed its shape settings since is read again at the next query (spawning one does not
/// make the rest be read again). SyncTransforms refreshes them all by hand.
class PhysicsWorld : public Component {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The physics of `world`, made on first use: world.Systems().Get<PhysicsWorld>().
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
    /// The nearest collider met by a sphere of `radius` moved from `origin` along `direction`
    /// within maxDistance, on layers in mask. The hit gives the point on the collider's
    /// surface, its outward normal there, the distance moved and the collider. A collider the
    /// sphere touches already at the origin is not reported, as a ray cast does not report
    /// one it starts in, so a caster never hits its own collider.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit& hit, float maxDistance = kInfinity,
                    uint32_t mask = PhysicsLayers::kDefaultRaycastMask,
                    TriggerQuery triggers = TriggerQuery::Collide);
    /// Every collider the sphere meets, nearest first.
    std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius,
                                          const glm::vec3& direction, float maxDistance = kInfinity,
                                          uint32_t mask = PhysicsLayers::kDefaultRaycastMask,
                                          TriggerQuery triggers = TriggerQuery::Collide);
    /// The same for a capsule: every point within `radius` of the segment from `point1` to
    /// `point2`, moved along `direction`.
    bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                     const glm::vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                     uint32_t mask = PhysicsLayers::kDefaultRaycastMask,
                     TriggerQuery triggers = TriggerQuery::Collide);
    /// Every collider the capsule meets, nearest first.
    std::vector<RaycastHit> CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2,
                                           float radius, const glm::vec3& direction,
                                           float maxDistance = kInfinity,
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
    size_t ContactCount() const { return contacts_.size() - endedContacts_; }
    /// Whether the two colliders are in contact now.
    bool AreTouching(const Collider& a, const Collider& b) const;

    // Called by colliders and bodies as they start and stop taking part.
    void Register(Collider& collider);
    void Unregister(Collider& collider, bool notify);
    void Register(PhysicsBody& body);
    void Unregister(PhysicsBody& body);
    /// The collider's shape settings changed: it is read again before the next query.
    void MarkChanged(const Collider& collider);
    /// The body that moves the collider may have changed: it is looked up at the next sync.
    void MarkRelinked(const Collider& collider);

private:
    friend class WorldSystems;
    static PhysicsWorld& CreateIn(World& world);

    // What every step reads of every collider comes first, so a slot that stands still costs
    // one or two cache lines; the volume and the sweep's points follow.
    struct Slot {
        Collider* collider = nullptr;
        const Transform* transform = nullptr;  // the object's, for its stamp
        const SceneObject* object = nullptr;
        const SceneObject* bodyOwner = nullptr;
        // The stamp the shape was placed at (0: not yet): an unmoved collider keeps it.
        uint64_t shapeStamp = 0;
        // The first step that met this very shape without a sweep (a shape placed between two
        // steps is first met by the next one; a continuous slot's is renewed every step). A
        // step later than that meets what the step before it met: a contact of two such
        // slots still holds.
        uint64_t shapeStep = 0;
        // Where the slot stands in watched_.
        uint32_t livePos = 0;
        // The layer layerBit and touchesLayers were read for (none yet: a layer no object has).
        int layer = std::numeric_limits<int>::min();
        uint32_t layerBit = 0;
        uint32_t touchesLayers = 0;  // the layers the collision matrix lets it touch
        bool trigger = false;
        // Continuous colliders: where the volume's centre stood when the step began, the
        // motion of this step, and where the last step left it.
        bool continuous = false;
        bool hasStart = false;
        bool hasLast = false;
        // sweep is zero and hasStart and hasLast false, as a step leaves a slot that does not
        // sweep: the next step need not write them again.
        bool sweepCleared = true;
        // The collider's body may have changed (a new parent): read again at the next sync.
        bool relink = false;
        glm::vec3 sweep{0.0f};
        CollisionShape shape;
        glm::vec3 start{0.0f};
        glm::vec3 last{0.0f};
    };
    struct Contact {
        uint64_t a, b;  // collider ids, a < b
        Collider* ca;
        Collider* cb;
        float timeOfImpact = 1.0f;  // first touch as a fraction of the step
        uint8_t announced = 0;      // the sides (1 a, 2 b) that heard its enter
        // Ended by a side leaving since the step found it. It stays in place until the next
        // step, so that leaving costs no search through every contact; its pointers may dangle.
        bool ended = false;
        bool operator<(const Contact& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    enum class Kind { Enter, Stay, Exit };

    void EnsureSynced();
    void CaptureSweepStarts();
    void CaptureSweepStart(Slot& slot);
    void SyncSlots(bool stepping);
    // Reads one collider's placement and settings into its slot; false for an empty slot.
    bool SyncSlot(Slot& slot, size_t i, bool layersChanged, bool& reshaped);
    // Places slot i's volume from its collider now and reads its settings; firstStep is the
    // number of the first step to meet it.
    void Reshape(size_t i, uint64_t stamp, uint64_t firstStep);
    // Reads which object's body moves the slot's collider.
    static void ReadBody(Slot& slot);
    struct Watched;
    // Takes the slot's stamp and layer as read into its watch, and whether it needs more.
    void Rewatch(Watched& w, const Slot& slot) const;
    static void ReadLayer(Slot& slot, int layer);
    // Hands slot i's box to the broad phase when it differs from what that holds.
    void PlaceInBroadPhase(size_t i, bool reshaped, bool sweeps);
    // Whether the layer matrix changed since last asked.
    bool TakeLayerMatrix();
    void SyncStaleSlots();
    void Cast(const CollisionShape& probe, const glm::vec3& direction, float maxDistance,
              uint32_t mask, TriggerQuery triggers, bool nearestOnly,
              std::vector<RaycastHit>& hits);
    bool Pairs(const Slot& a, const Slot& b) const;
    // Whether the two volumes touch this step (a and b pair, neither sweeps); found is the
    // number of pairs this step found before them.
    bool StillTouching(const Slot& a, const Slot& b, size_t found) const;
    // Whether the last step held the contact of ids a < b, which would be the found-th pair.
    bool HeldBefore(uint64_t a, uint64_t b, size_t found) const;
    // Whether this step found the very pairs of the last one in the very order.
    bool FoundAsLast() const;
    // The entry's slot when a query on mask and triggers should test it, else nullptr.
    const Slot* QueryCandidate(const SweepAndPrune::Entry& e, float zMin, uint32_t mask,
                               TriggerQuery triggers) const;
    // Sorts the found pairs by their ids and keeps where each landed (lastOrder_, lastPlace_).
    void SortFound();
    void SortFoundAfresh();
    // Sorts the found pairs by the last step's order when that sorts them; false otherwise.
    bool TakeLastOrder();
    // Orders sortKeys_ by the low `bits` of their keys.
    void RadixSortKeys(int bits);
    void BuildContactIndex();
    bool Holds(const Contact& c) const;
    void Deliver(Kind kind, Collider& self, Collider& other, bool includeSelfObject);
    // Calls the hook on every active component of target whose type overrides it.
    void DeliverTo(SceneObject& target, Kind kind, uint8_t hook, Collider& other);
    void DeliverPair(Kind kind, Collider& a, Collider& b);

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Slot> slots_;
    std::vector<Bounds> bounds_;
    std::vector<uint8_t> live_;
    // What the broad phase holds of each slot: its live value and whether the box was swept.
    struct Placed {
        uint8_t live = 0;
        bool swept = false;
    };
    std::vector<Placed> placed_;
    int sweptPlaced_ = 0;
    std::vector<int> freeSlots_;
    // What a sync reads first of each slot that holds a collider, in no particular order: a
    // slot whose transform's stamp and layer match these, and that has nothing else to do
    // (special false: set too by a change of its collider's settings), is left as it is. The
    // copies are good while special is false.
    struct Watched {
        const Transform* transform;
        const SceneObject* object;
        uint64_t shapeStamp;
        int layer;
        uint32_t slot;
        // Read in full at the next sync: continuous, swept, body to look up, read elsewhere.
        bool special;
    };
    std::vector<Watched> watched_;
    // The number of the step running now or, between steps, of the last one (0: none yet).
    uint64_t stepNumber_ = 0;
    // PhysicsBody::Generation() at the last sync: while it stands, no collider's body changed
    // but for those a new parent marked.
    uint64_t bodyGeneration_ = 0;
    std::vector<PhysicsBody*> bodies_;
    std::vector<Contact> contacts_;  // sorted
    size_t endedContacts_ = 0;
    // contacts_ positions by collider slot, built at the first leave after a step.
    std::vector<uint32_t> contactIndex_;
    std::vector<uint32_t> contactIndexStart_;
    bool contactIndexValid_ = false;
    std::vector<uint32_t> indexFill_;
    std::vector<Contact> leaveBuffer_;
    std::vector<std::pair<uint64_t, uint32_t>> sortKeys_, sortSpare_;
    std::vector<uint64_t> packedKeys_;  // pair key and position in one word, when they fit
    std::vector<Contact> sorted_;
    // Where each contact of the last sorted list stood among the pairs as found (empty when
    // that order is not known).
    std::vector<uint32_t> lastOrder_;
    // The other way round: where in contacts_ each pair the last step found stands, in the
    // order found (empty when not known).
    std::vector<uint32_t> lastPlace_;
    std::vector<Contact> scratch_;
    std::vector<uint32_t> enteredBuffer_, stayedBuffer_;
    std::vector<Contact> exitedBuffer_;
    std::vector<RaycastHit> castScratch_;
    SweepAndPrune broadPhase_;
    uint64_t nextId_ = 1;
    size_t colliderCount_ = 0;
    size_t bodyCount_ = 0;
    bool dirty_ = true;
    std::vector<int> staleSlots_;  // to read again before the next query (may repeat)
    bool anyContinuous_ = false;
    // The slots that were continuous when last read, so that a step's sweep starts need no
    // pass over every slot (may repeat, may name slots that have changed since).
    std::vector<int> continuousSlots_;
    int64_t syncedFrame_ = -1;
    uint64_t layerMatrixVersion_ = 0;
    uint64_t stepHook_ = 0;
    World* hookedWorld_ = nullptr;
};

}  // namespace Engine
