// NamedObjectPool: a named pool of scene objects made from templates, with timed despawn.
#include "engine/assets/NamedObjectPool.h"

#include <algorithm>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

/// The delayed despawns of pools, as coroutine functions (never capturing lambdas).
class NamedObjectPoolDelays {
public:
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
    root.SetActive(false);
    root_ = Ref<SceneObject>(root);
}

NamedObjectPool::~NamedObjectPool() {
    *alive_ = false;
    if (SceneObject* root = root_.Get()) {
        root->Destroy();
    }
}

void NamedObjectPool::ForgetDead() {
    std::erase_if(spawned_, [](const Spawned& entry) { return !entry.object; });
    for (auto& [key, list] : kept_) {
        std::erase_if(list, [](const Ref<SceneObject>& object) { return !object; });
    }
}

SceneObject* NamedObjectPool::Spawn(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                                    const glm::quat& rotation, SceneObject* parent) {
    ForgetDead();
    SceneObject* object = nullptr;
    if (auto found = kept_.find(objectTemplate.Key()); found != kept_.end()) {
        while (!found->second.empty() && object == nullptr) {
            object = found->second.back().Get();
            found->second.pop_back();
        }
    }
    if (object == nullptr) {
        std::string error;
        object = objectTemplate.Instantiate(world_, root_.Get(), &error);
        if (object == nullptr) {
            Log::Error("Pool {}: cannot spawn: {}", name_, error);
            return nullptr;
        }
    }
    if (parent != nullptr) {
        object->SetParent(parent, false);
    } else if (object->Parent() != nullptr) {
        object->SetParent(nullptr, false);
    }
    object->GetTransform().SetPositionAndRotation(position, rotation);
    spawned_.push_back({Ref<SceneObject>(object), objectTemplate.Key(), nextLife_++});
    object->SetActive(true);
    return object;
}

bool NamedObjectPool::Despawn(SceneObject* object, float delaySeconds, TimeMode mode) {
    if (object == nullptr) {
        return false;
    }
    if (delaySeconds < 0.0f) {
        return DespawnNow(object);
    }
    ForgetDead();
    const auto found = std::find_if(spawned_.begin(), spawned_.end(), [object](const Spawned& e) {
        return e.object.Get() == object;
    });
    if (found == spawned_.end()) {
        Log::Error("Pool {}: \"{}\" is not out of this pool; the despawn is refused", name_,
                   object->Name());
        return false;
    }
    NamedObjectPoolDelays::DespawnLater(alive_, this, found->object, found->life, delaySeconds,
                                        mode)
        .Detach();
    return true;
}

bool NamedObjectPool::DespawnIfStillIn(SceneObject* object, std::uint64_t life) {
    const auto found = std::find_if(spawned_.begin(), spawned_.end(), [&](const Spawned& e) {
        return e.object.Get() == object && e.life == life;
    });
    return found != spawned_.end() && DespawnNow(object);
}

bool NamedObjectPool::DespawnNow(SceneObject* object) {
    ForgetDead();
    const auto found = std::find_if(spawned_.begin(), spawned_.end(), [object](const Spawned& e) {
        return e.object.Get() == object;
    });
    if (found == spawned_.end()) {
        Log::Error("Pool {}: \"{}\" is not out of this pool; the despawn is refused", name_,
                   object->Name());
        return false;
    }
    const std::string key = found->templateKey;
    spawned_.erase(found);
    object->SetActive(false);
    auto& list = kept_[key];
    if (list.size() >= maxKept_ || !root_) {
        object->Destroy();
        return true;
    }
    object->SetParent(root_.Get(), false);
    list.push_back(Ref<SceneObject>(object));
    return true;
}

std::size_t NamedObjectPool::CountKept(const std::string& templateKey) const {
    const auto found = kept_.find(templateKey);
    if (found == kept_.end()) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(found->second.begin(), found->second.end(),
                                                  [](const auto& object) { return !!object; }));
}

std::size_t NamedObjectPool::CountSpawned() const {
    return static_cast<std::size_t>(std::count_if(spawned_.begin(), spawned_.end(),
                                                  [](const Spawned& e) { return !!e.object; }));
}

bool NamedObjectPool::IsSpawned(const SceneObject* object) const {
    return std::any_of(spawned_.begin(), spawned_.end(),
                       [object](const Spawned& e) { return e.object && e.object.Get() == object; });
}

}  // namespace Engine
