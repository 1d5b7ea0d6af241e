// NamedObjectPool: a named pool of scene objects made from templates, with timed despawn.
#include "engine/assets/NamedObjectPool.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Turns templates into scene objects that can be handed out, taken back and reused. Spawn takes a
// parked record or builds a new one, places the object, lists it as live and then runs its hooks;
// DespawnNow does the reverse and parks or destroys it. A record's state says which list holds it,
// if any, so state, list and position must change together. Delayed despawns run as detached
// coroutines that return through DespawnIfStillIn, and an object's destruction reaches the books
// through Forget.
void Append(std::vector<PoolMember*>& list, PoolMember& member) {
    member.position = list.size();
    list.push_back(&member);
}

// Order in the lists means nothing but the parked stack's top, so a removal swaps the last
// entry into the hole instead of shifting the rest.
void SwapRemove(std::vector<PoolMember*>& list, PoolMember& member) {
    // Removing A from [A, B, C] moves C to index 0 and leaves [C, B]. The moved record's position
    // must follow, or its own later removal would hit the wrong entry. When member is already
    // last, it is written over itself and popped.
    PoolMember* last = list.back();
    list[member.position] = last;
    last->position = member.position;
    list.pop_back();
}

}  // namespace

/// The delayed despawns of pools, as coroutine functions (never capturing lambdas).
class NamedObjectPoolDelays {
public:
    // Arguments are taken by value so that the coroutine keeps its own copies after Despawn
    // returns. The pool pointer is raw, so it may be used only once the alive flag has been
    // checked after the wait.
    static Task<void> DespawnLater(std::weak_ptr<bool> alive, NamedObjectPool* pool,
                                   Ref<SceneObject> object, std::uint64_t life, float seconds,
                                   TimeMode mode) {
        // The wait ends early (cancelled, silently) when the object is destroyed meanwhile.
        auto wait = Delay(seconds, mode, object->DestroyToken());
        co_await wait;
        if (auto flag = alive.lock(); flag && *flag && object) {
            pool->DespawnIfStillIn(object.Get(), life);
        }
    }
};

NamedObjectPool::NamedObjectPool(World& world, std::string name, std::size_t maxKeptPerTemplate)
    : world_(world), name_(std::move(name)), maxKept_(maxKeptPerTemplate) {
    SceneObject& root = world_.CreateObject("Pool:" + name_);
    // The root stays inactive so that whatever is built or parked under it is inactive too.
    root.SetActive(false);
    root_ = Ref<SceneObject>(root);
}

NamedObjectPool::~NamedObjectPool() {
    *alive_ = false;
    // The root may already be gone with its scene. Objects that are out sit under other parents,
    // so destroying the root does not take them along.
    if (SceneObject* root = root_.Get()) {
        root->Destroy();
    }
}

NamedObjectPool::MemberList& NamedObjectPool::ParkedFor(const ObjectTemplate& objectTemplate) {
    // A volley spawns one template over and over: skip hashing its key each time. The key is
    // still compared, since another template may later live at the same address.
    if (lastTemplate_ != &objectTemplate || lastParked_ == nullptr ||
        lastKey_ != objectTemplate.Key()) {
        lastTemplate_ = &objectTemplate;
        lastKey_ = objectTemplate.Key();
        // A key seen for the first time gets an empty list here. Records keep this list's address
        // in parkedList, so an entry must stay in parked_ while records point to it.
        lastParked_ = &parked_[lastKey_];
    }
    return *lastParked_;
}

// Only the address is looked up and the object is not read, so null or an unknown object simply
// gives null.
PoolMember* NamedObjectPool::Find(const SceneObject* object) const {
    const auto found = members_.find(object);
    return found == members_.end() ? nullptr : found->second.get();
}

SceneObject* NamedObjectPool::Spawn(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                                    const glm::quat& rotation, SceneObject* parent) {
    MemberList& parked = ParkedFor(objectTemplate);
    PoolMember* member = TakeParked(parked);
    if (member == nullptr) {
        member = Make(objectTemplate, parked);
        if (member == nullptr) {
            return nullptr;
        }
    }
    SceneObject& object = *member->raw;
    // The template's placement comes back first and the requested position and rotation go on
    // last, so from the old placement only the template's local scale is meant to remain.
    member->RestoreTransform();
    if (parent != nullptr) {
        object.SetParent(parent, false);
    } else if (object.Parent() != nullptr) {
        object.SetParent(nullptr, false);
    }
    object.GetTransform().SetPositionAndRotation(position, rotation);
    member->state = PoolMember::State::Out;
    // Each handing-out gets a new number, set before the hooks run, so that SendSpawn and pending
    // despawns can tell this life from an earlier one.
    member->life = nextLife_++;
    Append(live_, *member);
    object.SetActive(true);
    member->SendSpawn(name_);
    return &object;
}

PoolMember* NamedObjectPool::TakeParked(MemberList& parked) {
    while (!parked.empty()) {
        PoolMember* member = parked.back();
        // Entries leave from the back, so no other record's position needs correcting.
        parked.pop_back();
        SceneObject* object = member->object.Get();
        if (object != nullptr && !object->IsDestroyed()) {
            member->state = PoolMember::State::InTransit;
            return member;
        }
        // Destroyed this frame: it dies at the end of it, and its notice frees the record.
        member->state = PoolMember::State::Leaving;
    }
    return nullptr;
}

PoolMember* NamedObjectPool::Make(const ObjectTemplate& objectTemplate, MemberList& parked) {
    std::string error;
    // Building under the inactive root keeps the new object inactive until Spawn has placed it.
    SceneObject* object = objectTemplate.Instantiate(world_, root_.Get(), &error);
    if (object == nullptr) {
        Log::Error("Pool {}: cannot spawn: {}", name_, error);
        return nullptr;
    }
    auto record = std::make_unique<PoolMember>(*object);
    PoolMember* member = record.get();
    member->parkedList = &parked;
    member->onDestroyed = object->DestroyToken().Register([this, member] { Forget(*member); });
    members_.emplace(object, std::move(record));
    return member;
}

// Only Out and Parked records are in a list; the other two states need just the erase. The erase
// also frees the registration that led here, so member must not be touched afterwards.
void NamedObjectPool::Forget(PoolMember& member) {
    if (member.state == PoolMember::State::Out) {
        SwapRemove(live_, member);
    } else if (member.state == PoolMember::State::Parked) {
        SwapRemove(*member.parkedList, member);
    }
    members_.erase(member.raw);  // frees member
}

bool NamedObjectPool::Despawn(SceneObject* object, float delaySeconds, TimeMode mode) {
    if (object == nullptr) {
        return false;
    }
    // A delay of exactly 0 still takes the coroutine path; only a negative one despawns within
    // this call.
    if (delaySeconds < 0.0f) {
        return DespawnNow(object);
    }
    PoolMember* member = Find(object);
    if (member == nullptr || member->state != PoolMember::State::Out) {
        Log::Error("Pool {}: \"{}\" is not out of this pool; the despawn is refused", name_,
                   object->Name());
        return false;
    }
    // The life number is captured now: if life 7 is scheduled and the object is out again as life
    // 8 when the wait ends, the numbers differ and nothing happens. True here means scheduled, not
    // yet despawned.
    NamedObjectPoolDelays::DespawnLater(alive_, this, member->object, member->life, delaySeconds,
                                        mode)
        .Detach();
    return true;
}

// A stale request is dropped quietly here, before DespawnNow could log it as an error.
bool NamedObjectPool::DespawnIfStillIn(SceneObject* object, std::uint64_t life) {
    const PoolMember* member = Find(object);
    return member != nullptr && member->state == PoolMember::State::Out && member->life == life &&
           DespawnNow(object);
}

bool NamedObjectPool::DespawnNow(SceneObject* object) {
    PoolMember* member = Find(object);
    if (member == nullptr || member->state != PoolMember::State::Out) {
        Log::Error("Pool {}: \"{}\" is not out of this pool; the despawn is refused", name_,
                   object->Name());
        return false;
    }
    SwapRemove(live_, *member);
    member->state = PoolMember::State::InTransit;  // a despawn from its own hooks is refused
    member->SendDespawn(name_);
    member->Refresh();  // the hooks may have added parts, which stop too
    for (const Ref<SceneObject>& part : member->subtree) {
        // A hook may have destroyed a part, so each reference is resolved again.
        if (SceneObject* alive = part.Get()) {
            StopOwnedWork(*alive);
        }
    }
    object->SetActive(false);
    MemberList& parked = *member->parkedList;
    // With a limit of 2 and two objects parked, a third is destroyed; a limit of 0 keeps none. The
    // object is also dropped when the pool's root is gone or a hook has destroyed it.
    if (parked.size() >= maxKept_ || !root_ || object->IsDestroyed()) {
        member->state = PoolMember::State::Leaving;
        object->Destroy();
        return true;
    }
    object->SetParent(root_.Get(), false);
    member->state = PoolMember::State::Parked;
    Append(parked, *member);
    return true;
}

void NamedObjectPool::StopOwnedWork(SceneObject& object) {
    Tweens::Kill(object);
    object.CancelOwnedTasks();
}

std::size_t NamedObjectPool::CountKept(const std::string& templateKey) const {
    // Uses find rather than operator[], so asking about an unknown key adds no list.
    const auto found = parked_.find(templateKey);
    return found == parked_.end() ? 0 : found->second.size();
}

// True already during the OnSpawn hooks, but false during OnDespawn, when the state is InTransit.
bool NamedObjectPool::IsSpawned(const SceneObject* object) const {
    const PoolMember* member = Find(object);
    return member != nullptr && member->state == PoolMember::State::Out;
}

}  // namespace Engine
