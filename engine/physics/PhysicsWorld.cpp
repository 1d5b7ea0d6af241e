#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <numeric>
#include <span>

#include "engine/core/HookList.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ShapeCast.h"

namespace Engine {
namespace {

// Broad-phase flags: only pairs with a trigger in them can make contacts.
constexpr uint8_t kSolidFlag = 1;
constexpr uint8_t kTriggerFlag = 2;

// Which sides of a contact have heard its enter.
constexpr uint8_t kSideA = 1;
constexpr uint8_t kSideB = 2;

// The z interval a ray covers within maxDistance.
void RayRangeZ(const Ray& ray, float maxDistance, float& zMin, float& zMax) {
    const float z = ray.origin.z, dz = ray.direction.z;
    if (std::isinf(maxDistance)) {
        zMin = dz < -1e-9f ? -PhysicsWorld::kInfinity : z;
        zMax = dz > 1e-9f ? PhysicsWorld::kInfinity : z;
        return;
    }
    const float end = z + dz * maxDistance;
    zMin = std::min(z, end);
    zMax = std::max(z, end);
}

// A ray's slab test against many boxes, its reciprocals taken once: the same arithmetic as
// Bounds::IntersectRay, so a box is entered at the very same distance.
class RaySlabs {
public:
    explicit RaySlabs(const Ray& ray) : origin_(ray.origin) {
        for (int i = 0; i < 3; ++i) {
            parallel_[i] = std::fabs(ray.direction[i]) < kParallel;
            inverse_[i] = parallel_[i] ? 0.0f : 1.0f / ray.direction[i];
        }
    }

    bool Enters(const Bounds& box, float& distance) const {
        const glm::vec3 lo = box.Min(), hi = box.Max();
        float tMin = 0.0f;
        float tMax = std::numeric_limits<float>::infinity();
        for (int i = 0; i < 3; ++i) {
            if (parallel_[i]) {
                if (origin_[i] < lo[i] || origin_[i] > hi[i]) {
                    return false;
                }
                continue;
            }
            float t0 = (lo[i] - origin_[i]) * inverse_[i];
            float t1 = (hi[i] - origin_[i]) * inverse_[i];
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            tMin = std::max(tMin, t0);
            tMax = std::min(tMax, t1);
            if (tMin > tMax) {
                return false;
            }
        }
        distance = tMin;
        return true;
    }

private:
    static constexpr float kParallel = 1e-12f;  // as Bounds::IntersectRay
    glm::vec3 origin_;
    glm::vec3 inverse_{0.0f};
    bool parallel_[3] = {false, false, false};
};

// A sphere when both ends coincide, so that a sphere cast takes the sphere's own tests.
CollisionShape CastProbe(const glm::vec3& point1, const glm::vec3& point2, float radius) {
    if (point1 == point2) {
        return CollisionShape::Sphere(point1, radius);
    }
    return CollisionShape::Capsule(point1, point2, radius);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(World& world) {
    return world.Systems().Get<PhysicsWorld>();
}

PhysicsWorld& PhysicsWorld::CreateIn(World& world) {
    return world.Systems().CreateHost("[Physics]").AddComponent<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() {
    hookedWorld_ = &GetWorld();
    stepHook_ = hookedWorld_->AddPhysicsStep([this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    for (Slot& slot : slots_) {
        if (slot.collider != nullptr) {
            slot.collider->physics_ = nullptr;
            slot.collider->slot_ = -1;
        }
    }
    for (PhysicsBody* body : bodies_) {
        body->physics_ = nullptr;
        body->slot_ = -1;
    }
    hookedWorld_->RemoveStep(stepHook_);
    hookedWorld_->Systems().Remove<PhysicsWorld>(*this);
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.physics_ == this) {
        return;
    }
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.emplace_back();
        bounds_.emplace_back();
        live_.push_back(0);
        placed_.emplace_back();
    }
    slots_[slot] = Slot{};
    slots_[slot].collider = &collider;
    slots_[slot].object = &collider.GetSceneObject();
    slots_[slot].transform = &collider.GetTransform();
    slots_[slot].relink = true;  // its body is read at the first sync
    slots_[slot].livePos = static_cast<uint32_t>(watched_.size());
    watched_.push_back(Watched{slots_[slot].transform, slots_[slot].object, 0, 0,
                               static_cast<uint32_t>(slot), true});
    collider.physics_ = this;
    collider.slot_ = slot;
    collider.id_ = nextId_++;
    ++colliderCount_;
    staleSlots_.push_back(slot);
}

// Inline: it runs twice for every contact of every step, and mostly finds no one to call.
inline void PhysicsWorld::Deliver(Kind kind, Collider& self, Collider& other,
                                  bool includeSelfObject) {
    if (!includeSelfObject) {
        return;
    }
    SceneObject& own = self.GetSceneObject();
    // The body's object, from the step's cache while the collider takes part.
    const SceneObject* bodyOwner = nullptr;
    if (self.physics_ == this) {
        bodyOwner = slots_[self.slot_].bodyOwner;
    } else if (const PhysicsBody* body = self.AttachedBody()) {
        bodyOwner = &body->GetSceneObject();
    }
    const uint8_t hook = kind == Kind::Enter  ? kHookTriggerEnter
                         : kind == Kind::Stay ? kHookTriggerStay
                                              : kHookTriggerExit;
    // Most objects in a contact (walls, pick-ups, bodies) have no component that hears it,
    // and a component whose type keeps the empty hook would do nothing: neither is called.
    if ((own.ComponentHooks() & hook) != 0) {
        DeliverTo(own, kind, hook, other);
    }
    if (bodyOwner != nullptr && bodyOwner != &own && (bodyOwner->ComponentHooks() & hook) != 0) {
        DeliverTo(*const_cast<SceneObject*>(bodyOwner), kind, hook, other);
    }
}

void PhysicsWorld::Unregister(Collider& collider, bool notify) {
    if (collider.physics_ != this) {
        return;
    }
    const int slot = collider.slot_;
    // Reused; taken out while delivering, so that a handler leaving too gets its own.
    std::vector<Contact> ended = std::move(leaveBuffer_);
    ended.clear();
    const uint64_t id = collider.id_;
    if (contacts_.size() > endedContacts_) {
        if (!contactIndexValid_) {
            BuildContactIndex();
        }
        // The slot's list may also hold contacts of an earlier collider in the same slot; a
        // slot made after the index was built has none.
        size_t from = 0, to = 0;
        if (static_cast<size_t>(slot) + 1 < contactIndexStart_.size()) {
            from = contactIndexStart_[slot];
            to = contactIndexStart_[slot + 1];
        }
        for (size_t k = from; k < to; ++k) {
            Contact& c = contacts_[contactIndex_[k]];
            if (!c.ended && (c.a == id || c.b == id)) {
                c.ended = true;
                ++endedContacts_;
                ended.push_back(c);
            }
        }
    }
    const uint32_t livePos = slots_[slot].livePos;
    watched_[livePos] = watched_.back();
    slots_[watched_[livePos].slot].livePos = livePos;
    watched_.pop_back();
    slots_[slot] = Slot{};
    live_[slot] = 0;
    freeSlots_.push_back(slot);
    collider.physics_ = nullptr;
    collider.slot_ = -1;
    --colliderCount_;
    staleSlots_.push_back(slot);  // out of the broad phase at the next query
    if (!notify) {
        leaveBuffer_ = std::move(ended);
        return;
    }
    const SceneObject& own = collider.GetSceneObject();
    const bool ownHears = own.ActiveInHierarchy() && !own.IsDestroyed();
    for (const Contact& c : ended) {
        // Only a side that heard the enter hears the exit: a contact found this step may end
        // while its enters are still being delivered.
        const bool ownIsA = c.ca == &collider;
        const uint8_t ownSide = ownIsA ? kSideA : kSideB, otherSide = ownIsA ? kSideB : kSideA;
        Collider& other = ownIsA ? *c.cb : *c.ca;
        Deliver(Kind::Exit, other, collider, (c.announced & otherSide) != 0);
        Deliver(Kind::Exit, collider, other, ownHears && (c.announced & ownSide) != 0);
    }
    leaveBuffer_ = std::move(ended);
}

void PhysicsWorld::BuildContactIndex() {
    // Counting sort by slot; contacts that did not end have both colliders taking part.
    contactIndexStart_.assign(slots_.size() + 1, 0);
    for (const Contact& c : contacts_) {
        if (!c.ended) {
            ++contactIndexStart_[c.ca->slot_ + 1];
            ++contactIndexStart_[c.cb->slot_ + 1];
        }
    }
    for (size_t k = 1; k < contactIndexStart_.size(); ++k) {
        contactIndexStart_[k] += contactIndexStart_[k - 1];
    }
    contactIndex_.resize(contactIndexStart_.back());
    std::vector<uint32_t>& next = indexFill_;
    next.assign(contactIndexStart_.begin(), contactIndexStart_.end() - 1);
    for (size_t k = 0; k < contacts_.size(); ++k) {
        const Contact& c = contacts_[k];
        if (!c.ended) {
            contactIndex_[next[c.ca->slot_]++] = static_cast<uint32_t>(k);
            contactIndex_[next[c.cb->slot_]++] = static_cast<uint32_t>(k);
        }
    }
    contactIndexValid_ = true;
}

bool PhysicsWorld::TakeLastOrder() {
    // The broad phase's order barely changes from one step to the next, and most steps find
    // the very pairs of the last one, so the order that sorted the last step's pairs mostly
    // sorts this step's too. The keys differ, so an order under which they rise is the one
    // sorted order; any other takes the sort.
    const size_t n = scratch_.size();
    if (lastOrder_.size() != n) {
        return false;
    }
    for (size_t k = 1; k < n; ++k) {
        if (!(scratch_[lastOrder_[k - 1]] < scratch_[lastOrder_[k]])) {
            return false;
        }
    }
    sorted_.resize(n);
    for (size_t k = 0; k < n; ++k) {
        sorted_[k] = scratch_[lastOrder_[k]];
    }
    scratch_.swap(sorted_);
    return true;
}

void PhysicsWorld::SortFound() {
    if (scratch_.size() < 2) {
        lastOrder_.assign(scratch_.size(), 0);
        lastPlace_.assign(scratch_.size(), 0);
        return;
    }
    if (TakeLastOrder()) {
        return;  // the same order: where each found pair lands is unchanged too
    }
    SortFoundAfresh();
    lastPlace_.resize(lastOrder_.size());
    for (size_t k = 0; k < lastOrder_.size(); ++k) {
        lastPlace_[lastOrder_[k]] = static_cast<uint32_t>(k);
    }
}

void PhysicsWorld::SortFoundAfresh() {
    // By the pair's ids, through packed keys and positions, then one move of each contact.
    // A step finds a few dozen pairs, which a comparison sort orders quicker than the byte
    // passes of a radix sort; those pay off from a few hundred. Ids too wide to pack (never
    // short of billions of colliders made) take the plain sort.
    constexpr size_t kRadixFrom = 256;
    lastOrder_.clear();
    // Every id given so far fits (a < b: a fits wherever b does), and a wider key sorts alike.
    const int width = std::bit_width(nextId_ - 1);
    if (2 * width > 64) {
        std::sort(scratch_.begin(), scratch_.end());
        return;
    }
    const size_t n = scratch_.size();
    const int positionBits = std::bit_width(n - 1);
    if (n < kRadixFrom && 2 * width + positionBits <= 64) {
        // The pair's key above its position, in one word: the keys differ, so the words sort
        // as the keys do, and a word sorts cheaper than a pair.
        packedKeys_.resize(n);
        for (size_t k = 0; k < n; ++k) {
            packedKeys_[k] = (scratch_[k].a << width | scratch_[k].b) << positionBits | k;
        }
        std::sort(packedKeys_.begin(), packedKeys_.end());
        const uint64_t position = (uint64_t{1} << positionBits) - 1;
        sorted_.resize(n);
        lastOrder_.resize(n);
        for (size_t k = 0; k < n; ++k) {
            lastOrder_[k] = static_cast<uint32_t>(packedKeys_[k] & position);
            sorted_[k] = scratch_[lastOrder_[k]];
        }
        scratch_.swap(sorted_);
        return;
    }
    sortKeys_.resize(scratch_.size());
    for (size_t k = 0; k < scratch_.size(); ++k) {
        sortKeys_[k] = {scratch_[k].a << width | scratch_[k].b, static_cast<uint32_t>(k)};
    }
    if (sortKeys_.size() < kRadixFrom) {
        // Each pair is found once, so the keys differ and their order alone decides.
        std::sort(sortKeys_.begin(), sortKeys_.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
    } else {
        RadixSortKeys(2 * width);
    }
    sorted_.resize(scratch_.size());
    lastOrder_.resize(scratch_.size());
    for (size_t k = 0; k < sortKeys_.size(); ++k) {
        lastOrder_[k] = sortKeys_[k].second;
        sorted_[k] = scratch_[sortKeys_[k].second];
    }
    scratch_.swap(sorted_);
}

void PhysicsWorld::RadixSortKeys(int bits) {
    sortSpare_.resize(sortKeys_.size());
    const int passes = (bits + 7) / 8;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = 8 * pass;
        std::array<uint32_t, 257> start{};
        for (const auto& key : sortKeys_) {
            ++start[((key.first >> shift) & 0xFF) + 1];
        }
        for (size_t b = 1; b < start.size(); ++b) {
            start[b] += start[b - 1];
        }
        for (const auto& key : sortKeys_) {
            sortSpare_[start[(key.first >> shift) & 0xFF]++] = key;
        }
        sortKeys_.swap(sortSpare_);
    }
}

bool PhysicsWorld::Holds(const Contact& c) const {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), c);
    return it != contacts_.end() && !(c < *it) && !it->ended;
}

void PhysicsWorld::Register(PhysicsBody& body) {
    if (body.physics_ == this) {
        return;
    }
    body.physics_ = this;
    body.slot_ = static_cast<int>(bodies_.size());
    body.movedSinceStep_ = false;
    bodies_.push_back(&body);
    ++bodyCount_;
}

void PhysicsWorld::Unregister(PhysicsBody& body) {
    if (body.physics_ != this) {
        return;
    }
    const int slot = body.slot_;
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = slot;
    bodies_.pop_back();
    body.physics_ = nullptr;
    body.slot_ = -1;
    --bodyCount_;
}

void PhysicsWorld::MarkChanged(const Collider& collider) {
    if (collider.physics_ == this) {
        staleSlots_.push_back(collider.slot_);
        // The walk reads no settings stamp: a slot whose settings changed is read in full.
        watched_[slots_[collider.slot_].livePos].special = true;
    }
}

void PhysicsWorld::MarkRelinked(const Collider& collider) {
    if (collider.physics_ == this) {
        Slot& slot = slots_[collider.slot_];
        slot.relink = true;
        watched_[slot.livePos].special = true;
    }
}

void PhysicsWorld::CaptureSweepStarts() {
    if (!anyContinuous_ && !dirty_ && staleSlots_.empty()) {
        return;
    }
    // A slot's settings are those of its collider unless it changed since the last read, which
    // puts it among the stale ones; capturing twice gives the same start. Only a read makes a
    // slot continuous, and every read that does lists it.
    for (const int i : continuousSlots_) {
        Slot& slot = slots_[i];
        if (slot.collider != nullptr && slot.continuous) {
            CaptureSweepStart(slot);
        }
    }
    for (const int i : staleSlots_) {
        Slot& slot = slots_[i];
        if (slot.collider != nullptr && slot.collider->IsContinuous()) {
            CaptureSweepStart(slot);
        }
    }
}

void PhysicsWorld::CaptureSweepStart(Slot& slot) {
    const Collider& c = *slot.collider;
    const PhysicsBody* body = c.AttachedBody();
    if (body != nullptr && body->movedSinceStep_ && slot.hasLast) {
        slot.start = slot.last;
    } else if (slot.shapeStamp != 0 &&
               std::max(c.settingsStamp_, slot.transform->ChainStamp()) <= slot.shapeStamp) {
        slot.start = slot.shape.Center();  // placed from this very placement
    } else {
        slot.start = c.WorldShape().Center();
    }
    slot.hasStart = true;
    slot.sweepCleared = false;
    watched_[slot.livePos].special = true;
}

inline bool PhysicsWorld::SyncSlot(Slot& slot, size_t i, bool layersChanged, bool& reshaped) {
    if (slot.collider == nullptr) {
        return false;  // its live value was cleared as it left
    }
    const Collider& c = *slot.collider;
    // Most colliders of a frame stand still (walls, pick-ups, resting enemies): placing their
    // volume again would give the same shape, so only those whose placement or settings
    // changed are. Every setting's change moves the collider's stamp, so the settings are
    // read with the shape.
    const uint64_t stamp = std::max(c.settingsStamp_, slot.transform->ChainStamp());
    if (stamp > slot.shapeStamp) {  // stamps start at 1: a slot not yet placed (0) is behind
        Reshape(i, stamp, stepNumber_ + 1);
        reshaped = true;
    }
    // The layer may be set at any time; its masks are looked up again only when it or the
    // matrix changed (a slot not yet read holds a layer no object has).
    const int layer = slot.object->Layer();
    if (layer != slot.layer || layersChanged) {
        ReadLayer(slot, layer);
    }
    ReadBody(slot);
    watched_[slot.livePos].special = true;  // the walk's copies may be behind now
    return true;
}

inline void PhysicsWorld::ReadBody(Slot& slot) {
    const PhysicsBody* body = slot.collider->AttachedBody();  // kept by the collider: cheap
    slot.bodyOwner = body != nullptr ? &body->GetSceneObject() : nullptr;
    slot.relink = false;
}

[[gnu::always_inline]] inline void PhysicsWorld::PlaceInBroadPhase(size_t i, bool reshaped,
                                                                   bool sweeps) {
    // The broad phase keeps each box until told: only a box that moved, came, went or swept
    // (now or at its last placing) is placed again.
    Placed& placed = placed_[i];
    if (!reshaped && !sweeps && !placed.swept && placed.live == live_[i]) {
        return;
    }
    Bounds box = bounds_[i];
    if (sweeps) {
        Bounds from = box;
        from.center -= slots_[i].sweep;
        box.Encapsulate(from);
    }
    broadPhase_.Place(static_cast<uint32_t>(i), box, live_[i]);
    sweptPlaced_ += static_cast<int>(sweeps) - static_cast<int>(placed.swept);
    placed.live = live_[i];
    placed.swept = sweeps;
}

void PhysicsWorld::SyncSlots(bool stepping) {
    const bool layersChanged = TakeLayerMatrix();
    // While no body was made or destroyed, a collider's body changes only with a new parent,
    // which marks its slot: the others keep the body owner they were read with.
    const uint64_t bodyGeneration = PhysicsBody::Generation();
    const bool bodiesChanged = bodyGeneration != bodyGeneration_;
    bodyGeneration_ = bodyGeneration;
    // The shapes placed now are first met by this step, or by the next when not stepping.
    const uint64_t firstStep = stepping ? stepNumber_ : stepNumber_ + 1;
    // Slots left empty since the last sync take their boxes out (a slot may be listed twice,
    // or hold a new collider by now, which the walk below places).
    for (const int i : staleSlots_) {
        if (slots_[i].collider == nullptr && (placed_[i].live != 0 || placed_[i].swept)) {
            PlaceInBroadPhase(static_cast<size_t>(i), false, false);
        }
    }
    bool anyContinuous = false;
    continuousSlots_.clear();
    // Reading colliders adds none and removes none, so the lists stay where they are.
    Slot* const slots = slots_.data();
    const Placed* const placed = placed_.data();
    if (layersChanged || bodiesChanged) {
        for (Watched& w : watched_) {
            w.special = true;  // a rare sync that reads every slot
        }
    }
    for (Watched& w : watched_) {
        // Most colliders of a frame stand still (walls, pick-ups, resting enemies): placing
        // their volume again would give the same shape, so only those whose placement or
        // settings changed are. Every setting's change moves the collider's stamp and marks
        // its slot special, so an unmarked slot needs only its transform's stamp compared.
        // The layer may be set at any time.
        const uint64_t chainStamp = w.transform->ChainStamp();
        if (!w.special && chainStamp <= w.shapeStamp && w.object->Layer() == w.layer) {
            continue;
        }
        const uint32_t i = w.slot;
        Slot& slot = slots[i];
        const uint64_t stamp = std::max(slot.collider->settingsStamp_, chainStamp);
        const bool reshaped = stamp > slot.shapeStamp;  // stamps start at 1: 0 is behind
        if (reshaped) {
            Reshape(i, stamp, firstStep);
        }
        // The layer may be set at any time; its masks are looked up again only when it or the
        // matrix changed (a slot not yet read holds a layer no object has).
        const int layer = slot.object->Layer();
        if (layer != slot.layer || layersChanged) {
            ReadLayer(slot, layer);
        }
        // A collider's body changes only with a new parent (which marks the slot) or a body
        // made or destroyed: a move alone leaves it.
        if (slot.relink || bodiesChanged) {
            ReadBody(slot);
        }
        if (!slot.continuous) {
            // A box that only a sweep could have moved stays where it was placed: a slot that
            // stopped being continuous was placed again as it was read.
            if (stepping && !slot.sweepCleared) {
                slot.sweep = glm::vec3(0.0f);
                slot.hasStart = false;
                slot.hasLast = false;
                slot.sweepCleared = true;
            }
            if (reshaped || placed[i].swept) {
                PlaceInBroadPhase(i, reshaped, false);
            }
            Rewatch(w, slot);
            continue;
        }
        anyContinuous = true;
        continuousSlots_.push_back(static_cast<int>(i));
        // The broad phase must see everything a sweep passes, not only where it ends; only a
        // continuous collider sweeps and keeps where the step leaves it.
        bool sweeps = false;
        if (stepping) {
            slot.shapeStep = stepNumber_;  // a sweep makes each step's volume new
            const glm::vec3 centre = slot.shape.Center();
            slot.sweep = slot.hasStart ? centre - slot.start : glm::vec3(0.0f);
            slot.last = centre;
            sweeps = slot.sweep != glm::vec3(0.0f);
            slot.hasStart = false;
            slot.hasLast = true;
            slot.sweepCleared = false;
        }
        PlaceInBroadPhase(i, reshaped, sweeps);
        Rewatch(w, slot);
    }
    anyContinuous_ = anyContinuous;
    broadPhase_.Refresh();
    dirty_ = false;
    staleSlots_.clear();
    syncedFrame_ = hookedWorld_->GetTime().frameCount;
}

inline void PhysicsWorld::Rewatch(Watched& w, const Slot& slot) const {
    w.shapeStamp = slot.shapeStamp;
    w.layer = slot.layer;
    w.special = slot.continuous || slot.relink || !slot.sweepCleared || placed_[w.slot].swept;
}

bool PhysicsWorld::TakeLayerMatrix() {
    const uint64_t version = PhysicsLayers::MatrixVersion();
    if (version == layerMatrixVersion_) {
        return false;
    }
    layerMatrixVersion_ = version;
    return true;
}

void PhysicsWorld::Reshape(size_t i, uint64_t stamp, uint64_t firstStep) {
    Slot& slot = slots_[i];
    const Collider& c = *slot.collider;
    c.PlaceShape(*slot.transform, slot.shape);
    bounds_[i] = slot.shape.GetBounds();
    slot.shapeStamp = stamp;
    slot.shapeStep = firstStep;
    slot.trigger = c.IsTrigger();
    slot.continuous = c.IsContinuous();
    live_[i] = slot.trigger ? kTriggerFlag : kSolidFlag;
}

void PhysicsWorld::ReadLayer(Slot& slot, int layer) {
    slot.layer = layer;
    slot.layerBit = layer >= 0 && layer < PhysicsLayers::kCount ? 1u << layer : 0u;
    slot.touchesLayers = PhysicsLayers::CollisionMaskOf(layer);
}

void PhysicsWorld::SyncStaleSlots() {
    // Colliders that came, went or changed since the frame's placements were taken: only they
    // are read again; the others stay where the step or the frame's first query found them.
    // The layer masks matter only to a step's pairs, which read every slot first.
    for (const int i : staleSlots_) {
        bool reshaped = false;
        if (SyncSlot(slots_[i], static_cast<size_t>(i), false, reshaped) && slots_[i].continuous) {
            anyContinuous_ = true;
            continuousSlots_.push_back(i);
        }
        PlaceInBroadPhase(static_cast<size_t>(i), reshaped, false);
    }
    staleSlots_.clear();
    // Queries meet the boxes where the colliders stand, not where the last step swept them.
    for (size_t i = 0; sweptPlaced_ > 0 && i < placed_.size(); ++i) {
        if (placed_[i].swept) {
            PlaceInBroadPhase(i, false, false);
        }
    }
    broadPhase_.Refresh();
}

void PhysicsWorld::SyncTransforms() {
    SyncSlots(false);
}

void PhysicsWorld::EnsureSynced() {
    if (dirty_ || syncedFrame_ != hookedWorld_->GetTime().frameCount) {
        SyncSlots(false);
    } else if (!staleSlots_.empty()) {
        SyncStaleSlots();
    }
}

bool PhysicsWorld::Pairs(const Slot& a, const Slot& b) const {
    if (!a.trigger && !b.trigger) {
        return false;
    }
    if (a.object == b.object || (a.bodyOwner != nullptr && a.bodyOwner == b.bodyOwner)) {
        return false;
    }
    return (a.touchesLayers & b.layerBit) != 0;
}

inline bool PhysicsWorld::StillTouching(const Slot& a, const Slot& b, size_t found) const {
    // Two balls cost less to test than to look up. Other shapes that both stood still since
    // the last step touch now if they touched then: the same volumes, met without a sweep
    // then (a contact found by a sweep needs a slot that swept) and now. The list holds the
    // last step's contacts until this step's replace them.
    const bool balls = a.shape.GetKind() == CollisionShape::Kind::Sphere &&
                       b.shape.GetKind() == CollisionShape::Kind::Sphere;
    if (!balls && a.shapeStep < stepNumber_ && b.shapeStep < stepNumber_) {
        const uint64_t ia = a.collider->id_, ib = b.collider->id_;
        if (HeldBefore(std::min(ia, ib), std::max(ia, ib), found)) {
            return true;
        }
    }
    return a.shape.Overlaps(b.shape);
}

bool PhysicsWorld::HeldBefore(uint64_t a, uint64_t b, size_t found) const {
    // The pairs come in much the order of the last step: the one it found at the same place
    // in that order is most often this one (ids are never given twice), and spares a search.
    if (found < lastPlace_.size() && lastPlace_[found] < contacts_.size()) {
        const Contact& there = contacts_[lastPlace_[found]];
        if (there.a == a && there.b == b) {
            return !there.ended;
        }
    }
    return Holds(Contact{a, b, nullptr, nullptr});
}

bool PhysicsWorld::FoundAsLast() const {
    // A permutation of the last step's contacts, each matched by its ids: the same pairs.
    const size_t n = scratch_.size();
    if (n != contacts_.size() || n != lastPlace_.size() || endedContacts_ != 0) {
        return false;
    }
    for (size_t k = 0; k < n; ++k) {
        const Contact& was = contacts_[lastPlace_[k]];
        if (was.a != scratch_[k].a || was.b != scratch_[k].b) {
            return false;
        }
    }
    return true;
}

void PhysicsWorld::DeliverTo(SceneObject& target, Kind kind, uint8_t hook, Collider& other) {
    // A snapshot, as handlers may add components; on the stack for the usual few.
    constexpr size_t kOnStack = 8;
    const size_t count = target.ComponentCount();
    Component* onStack[kOnStack];
    std::vector<Component*> onHeap;
    Component** snapshot = onStack;
    if (count > kOnStack) {
        onHeap.resize(count);
        snapshot = onHeap.data();
    }
    size_t hearing = 0;
    for (size_t k = 0; k < count; ++k) {
        Component* component = target.ComponentAt(k);
        if ((component->HookMask() & hook) != 0) {
            snapshot[hearing++] = component;
        }
    }
    for (Component* component : std::span<Component* const>(snapshot, hearing)) {
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        try {
            switch (kind) {
                case Kind::Enter:
                    component->OnTriggerEnter(other);
                    break;
                case Kind::Stay:
                    component->OnTriggerStay(other);
                    break;
                case Kind::Exit:
                    component->OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("[Physics] trigger handler on \"{}\" threw: {}", target.Name(), e.what());
        } catch (...) {
            Log::Error("[Physics] trigger handler on \"{}\" threw", target.Name());
        }
    }
}

void PhysicsWorld::DeliverPair(Kind kind, Collider& a, Collider& b) {
    Deliver(kind, a, b, true);
    Deliver(kind, b, a, true);
}

void PhysicsWorld::Step(float dt) {
    ++stepNumber_;
    CaptureSweepStarts();
    for (PhysicsBody* body : bodies_) {
        body->movedSinceStep_ = false;
        if (!body->simulated_) {
            continue;
        }
        if (body->useGravity_) {
            body->velocity_ += gravity_ * dt;
        }
        if (body->velocity_ != glm::vec3(0.0f)) {
            Transform& t = body->GetTransform();
            t.SetPosition(t.Position() + body->velocity_ * dt);
        }
    }

    SyncSlots(true);
    scratch_.clear();
    bool swept = false;
    broadPhase_.ForEachOverlappingPair(
        [&](uint32_t i, uint32_t j) {
            const Slot& a = slots_[i];
            const Slot& b = slots_[j];
            if (!Pairs(a, b)) {
                return;
            }
            float toi = 1.0f;
            // A slot whose sweep was cleared has none: most pairs need no motion worked out.
            const bool cleared = a.sweepCleared && b.sweepCleared;
            const glm::vec3 motion = cleared ? glm::vec3(0.0f) : a.sweep - b.sweep;
            if (cleared || motion == glm::vec3(0.0f)) {
                if (!StillTouching(a, b, scratch_.size())) {
                    return;
                }
            } else if (SweptOverlap(a.shape, motion, b.shape, toi)) {
                swept = true;
            } else {
                return;
            }
            const uint64_t ia = a.collider->id_, ib = b.collider->id_;
            if (ia < ib) {
                scratch_.push_back(Contact{ia, ib, a.collider, b.collider, toi});
            } else {
                scratch_.push_back(Contact{ib, ia, b.collider, a.collider, toi});
            }
        },
        kTriggerFlag);
    // Reused buffers, taken out while delivering so that nothing a handler does can touch them.
    // Entered and stayed contacts are named by their place in the new list, which keeps its
    // order until the next step (a contact that ends is only marked).
    std::vector<uint32_t> entered = std::move(enteredBuffer_);
    std::vector<uint32_t> stayed = std::move(stayedBuffer_);
    std::vector<Contact> exited = std::move(exitedBuffer_);
    entered.clear();
    stayed.clear();
    exited.clear();
    if (FoundAsLast()) {
        // The very pairs of the last step in the very order: every one stays, and the kept
        // list is already the sorted one (a contact that ended since cannot be found again,
        // as its collider left). Its entries stand as the merge would make them: both sides
        // heard the enter of a contact that did not end, and a time of impact is read only
        // to order the enters of the step that found it.
        const size_t foundCount = scratch_.size();
        stayed.resize(foundCount);
        std::iota(stayed.begin(), stayed.end(), 0u);
    } else {
        SortFound();
        size_t i = 0, j = 0;
        while (i < contacts_.size() || j < scratch_.size()) {
            if (i < contacts_.size() && contacts_[i].ended) {
                ++i;  // its exit was heard when it ended
            } else if (j == scratch_.size() ||
                       (i < contacts_.size() && contacts_[i] < scratch_[j])) {
                exited.push_back(contacts_[i++]);
            } else if (i == contacts_.size() || scratch_[j] < contacts_[i]) {
                entered.push_back(static_cast<uint32_t>(j++));
            } else {
                scratch_[j].announced = kSideA | kSideB;
                stayed.push_back(static_cast<uint32_t>(j));
                ++i;
                ++j;
            }
        }
        contacts_.swap(scratch_);
        endedContacts_ = 0;
        if (swept) {
            // First touch first, so that a shot stopped by its first target (its collider
            // disabled in the handler) never hears of the ones behind it.
            std::sort(entered.begin(), entered.end(), [this](uint32_t x, uint32_t y) {
                const float tx = contacts_[x].timeOfImpact, ty = contacts_[y].timeOfImpact;
                return tx != ty ? tx < ty : x < y;
            });
        }
    }
    contactIndexValid_ = false;

    // Handlers may end contacts (by disabling colliders) while these lists are delivered;
    // a contact that ended meanwhile has had its exit (on the sides that heard its enter)
    // and is skipped.
    for (const uint32_t k : entered) {
        for (const uint8_t side : {kSideA, kSideB}) {
            Contact& c = contacts_[k];
            if (c.ended) {
                break;
            }
            c.announced |= side;
            const bool isA = side == kSideA;
            Collider& self = isA ? *c.ca : *c.cb;
            Collider& other = isA ? *c.cb : *c.ca;
            Deliver(Kind::Enter, self, other, true);
        }
    }
    for (const uint32_t k : stayed) {
        if (!contacts_[k].ended) {
            Collider& a = *contacts_[k].ca;
            Collider& b = *contacts_[k].cb;
            DeliverPair(Kind::Stay, a, b);
        }
    }
    for (const Contact& c : exited) {
        for (int side = 0; side < 2; ++side) {
            Collider& self = side == 0 ? *c.ca : *c.cb;
            Collider& other = side == 0 ? *c.cb : *c.ca;
            const SceneObject& obj = self.GetSceneObject();
            Deliver(Kind::Exit, self, other, obj.ActiveInHierarchy() && !obj.IsDestroyed());
        }
    }
    enteredBuffer_ = std::move(entered);
    stayedBuffer_ = std::move(stayed);
    exitedBuffer_ = std::move(exited);
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    if (a.physics_ != this || b.physics_ != this) {
        return false;
    }
    const uint64_t lo = std::min(a.id_, b.id_), hi = std::max(a.id_, b.id_);
    return Holds(Contact{lo, hi, nullptr, nullptr});
}

const PhysicsWorld::Slot* PhysicsWorld::QueryCandidate(const SweepAndPrune::Entry& e, float zMin,
                                                       uint32_t mask, TriggerQuery triggers) const {
    const Slot& slot = slots_[e.slot];
    if (e.maxZ < zMin || (slot.layerBit & mask) == 0 ||
        (slot.trigger && triggers == TriggerQuery::Ignore)) {
        return nullptr;
    }
    return &slot;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t mask, TriggerQuery triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, mask, triggers);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t mask,
                           TriggerQuery triggers) {
    if (!(maxDistance > 0.0f)) {
        return false;
    }
    EnsureSynced();
    float zMin = 0.0f, zMax = 0.0f;
    RayRangeZ(ray, maxDistance, zMin, zMax);
    float best = maxDistance;
    bool found = false;
    const bool forwardZ = ray.direction.z > 1e-9f;
    const RaySlabs slabs(ray);
    for (const SweepAndPrune::Entry& e : broadPhase_.CandidatesFrom(zMin)) {
        // Sorted by start along z: past the range, or for a ray along +z past the best hit,
        // nothing nearer can follow.
        if (e.minZ > zMax || (forwardZ && e.minZ > ray.origin.z + ray.direction.z * best)) {
            break;
        }
        const Slot* candidate = QueryCandidate(e, zMin, mask, triggers);
        if (candidate == nullptr) {
            continue;
        }
        const Slot& slot = *candidate;
        float entry = 0.0f;
        if (!slabs.Enters(bounds_[e.slot], entry) || entry > best) {
            continue;
        }
        float distance = 0.0f;
        glm::vec3 normal(0.0f);
        if (slot.shape.Raycast(ray, best, distance, normal) && (!found || distance < best)) {
            found = true;
            best = distance;
            hit.point = ray.GetPoint(distance);
            hit.normal = normal;
            hit.distance = distance;
            hit.collider = slot.collider;
        }
    }
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t mask,
                                                 TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    if (!(maxDistance > 0.0f)) {
        return hits;
    }
    EnsureSynced();
    float zMin = 0.0f, zMax = 0.0f;
    RayRangeZ(ray, maxDistance, zMin, zMax);
    for (const SweepAndPrune::Entry& e : broadPhase_.CandidatesInZ(zMin, zMax)) {
        const Slot* candidate = QueryCandidate(e, zMin, mask, triggers);
        if (candidate == nullptr) {
            continue;
        }
        const Slot& slot = *candidate;
        float distance = 0.0f;
        glm::vec3 normal(0.0f);
        if (slot.shape.Raycast(ray, maxDistance, distance, normal)) {
            hits.push_back(RaycastHit{ray.GetPoint(distance), normal, distance, slot.collider});
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void PhysicsWorld::Cast(const CollisionShape& probe, const glm::vec3& direction, float maxDistance,
                        uint32_t mask, TriggerQuery triggers, bool nearestOnly,
                        std::vector<RaycastHit>& hits) {
    hits.clear();
    if (!(maxDistance > 0.0f)) {
        return;
    }
    EnsureSynced();
    // Box prefilter: the probe's box centre moving along the ray against each collider's box
    // grown by the probe's half size.
    const Bounds reach = probe.GetBounds();
    const Ray ray(reach.center, direction);
    const glm::vec3& u = ray.direction;
    float zMin = 0.0f, zMax = 0.0f;
    RayRangeZ(ray, maxDistance, zMin, zMax);
    zMin -= reach.extents.z;
    zMax += reach.extents.z;
    float best = maxDistance;
    const bool forwardZ = u.z > 1e-9f;
    const RaySlabs slabs(ray);
    for (const SweepAndPrune::Entry& e : broadPhase_.CandidatesFrom(zMin)) {
        if (e.minZ > zMax ||
            (nearestOnly && forwardZ && e.minZ > ray.origin.z + u.z * best + reach.extents.z)) {
            break;
        }
        const Slot* candidate = QueryCandidate(e, zMin, mask, triggers);
        if (candidate == nullptr) {
            continue;
        }
        const Slot& slot = *candidate;
        Bounds grown = bounds_[e.slot];
        grown.extents += reach.extents;
        float entry = 0.0f;
        if (!slabs.Enters(grown, entry) || entry > best) {
            continue;
        }
        float distance = 0.0f;
        if (CastShape(probe, u, best, slot.shape, distance) != CastResult::Hit) {
            continue;
        }
        RaycastHit hit{glm::vec3(0.0f), glm::vec3(0.0f), distance, slot.collider};
        ContactPoint(probe.Translated(u * distance), slot.shape, u, hit.point, hit.normal);
        if (!nearestOnly) {
            hits.push_back(hit);
        } else if (hits.empty() || distance < hits[0].distance) {
            hits.assign(1, hit);
            best = distance;
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit& hit, float maxDistance, uint32_t mask,
                              TriggerQuery triggers) {
    return CapsuleCast(origin, origin, radius, direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    uint32_t mask, TriggerQuery triggers) {
    return CapsuleCastAll(origin, origin, radius, direction, maxDistance, mask, triggers);
}

bool PhysicsWorld::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                               const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                               uint32_t mask, TriggerQuery triggers) {
    std::vector<RaycastHit> found = std::move(castScratch_);
    Cast(CastProbe(point1, point2, radius), direction, maxDistance, mask, triggers, true, found);
    const bool any = !found.empty();
    if (any) {
        hit = found[0];
    }
    castScratch_ = std::move(found);
    return any;
}

std::vector<RaycastHit> PhysicsWorld::CapsuleCastAll(const glm::vec3& point1,
                                                     const glm::vec3& point2, float radius,
                                                     const glm::vec3& direction, float maxDistance,
                                                     uint32_t mask, TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    Cast(CastProbe(point1, point2, radius), direction, maxDistance, mask, triggers, false, hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   uint32_t mask, TriggerQuery triggers) {
    std::vector<Collider*> found;
    EnsureSynced();
    const CollisionShape probe = CollisionShape::Sphere(center, radius);
    const Bounds box = probe.GetBounds();
    for (const SweepAndPrune::Entry& e : broadPhase_.CandidatesInZ(box.Min().z, box.Max().z)) {
        const Slot* candidate = QueryCandidate(e, box.Min().z, mask, triggers);
        if (candidate == nullptr) {
            continue;
        }
        const Slot& slot = *candidate;
        if (bounds_[e.slot].Intersects(box) && slot.shape.Overlaps(probe)) {
            found.push_back(slot.collider);
        }
    }
    return found;
}

bool PhysicsWorld::CheckSphere(const glm::vec3& center, float radius, uint32_t mask,
                               TriggerQuery triggers) {
    return !OverlapSphere(center, radius, mask, triggers).empty();
}

}  // namespace Engine
