/*
 * Keeps one entry per template key and hands out active objects from that entry's pool. The first
 * Get for a key builds the pool with the callbacks that make, activate and deactivate its objects;
 * a newly made object also receives an action that releases it to the same pool. The callbacks and
 * actions hold the entry weakly, so the map is what keeps entries and their pools alive.
 */
#include "run/pools/TemplatePools.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Game {

struct TemplatePools::Entry {
    Engine::ObjectTemplate objectTemplate;
    Engine::Ref<Engine::SceneObject> root;
    // Separates a root that was given and has since gone from one that was not given; the handle
    // reads null in both cases, but only the first is logged.
    bool hadRoot = false;
    std::unique_ptr<Pool> pool;
};

namespace {

constexpr size_t kDefaultCapacity = 10;
constexpr size_t kMaxSize = 10000;

// A non-null handle can still point to an object already marked destroyed, so both are checked.
bool Usable(const Engine::Ref<Engine::SceneObject>& object) {
    return object && !object->IsDestroyed();
}

}  // namespace

TemplatePools::TemplatePools(std::string owner, Install install)
    : owner_(std::move(owner)), install_(std::move(install)) {}

TemplatePools::~TemplatePools() = default;

TemplatePools::Pool* TemplatePools::Find(const std::string& templateKey) const {
    auto it = pools_.find(templateKey);
    return it == pools_.end() ? nullptr : it->second->pool.get();
}

Engine::SceneObject* TemplatePools::Get(Engine::World& world,
                                        const Engine::ObjectTemplate& objectTemplate,
                                        Engine::SceneObject* root) {
    if (!objectTemplate.IsValid()) {
        Engine::Log::Error("{}: a cast object was asked for with no template", owner_);
        return nullptr;
    }
    std::shared_ptr<Entry>& slot = pools_[objectTemplate.Key()];
    if (!slot) {
        slot = std::make_shared<Entry>();
        slot->objectTemplate = objectTemplate;
        slot->root = root;
        slot->hadRoot = root != nullptr;
        // The pool belongs to the entry and stores these callbacks, so a shared pointer in them
        // would make a cycle that never frees either.
        std::weak_ptr<Entry> weak = slot;
        // Kept from the first request for objects made later, so this world must outlive the
        // pool's use; the world passed to later calls for the same key is ignored.
        Engine::World* worldPtr = &world;
        const std::string owner = owner_;
        Install install = install_;
        slot->pool = std::make_unique<Pool>(
            [weak, worldPtr, owner, install]() -> Engine::Ref<Engine::SceneObject> {
                std::shared_ptr<Entry> entry = weak.lock();
                Engine::SceneObject* parent = entry->root.Get();
                if (parent == nullptr && entry->hadRoot) {
                    Engine::Log::Error("{}: the root of '{}' is gone; new objects go to the scene",
                                       owner, entry->objectTemplate.Key());
                }
                std::string error;
                Engine::SceneObject* made =
                    entry->objectTemplate.Instantiate(*worldPtr, parent, &error);
                if (made == nullptr) {
                    Engine::Log::Error("{}: '{}' could not be built: {}", owner,
                                       entry->objectTemplate.Key(), error);
                    // The empty handle is passed on, which is why the activating callback tests
                    // its object and Get can return null.
                    return {};
                }
                Engine::Ref<Engine::SceneObject> handle = made;
                install(*made, [weak, handle]() {
                    std::shared_ptr<Entry> owning = weak.lock();
                    if (!handle) {
                        return;
                    }
                    if (!owning) {
                        handle->Destroy();  // the run's pools are gone: nothing to return to
                        return;
                    }
                    owning->pool->Release(handle);
                });
                return handle;
            },
            [](Engine::Ref<Engine::SceneObject>& object) {
                if (object) {
                    object->SetActive(true);
                }
            },
            [](Engine::Ref<Engine::SceneObject>& object) {
                if (object) {
                    object->SetActive(false);
                }
            },
            [](Engine::Ref<Engine::SceneObject>&) {}, true, kDefaultCapacity, kMaxSize);
        slot->pool->SetValidity(&Usable);
    }
    Engine::Ref<Engine::SceneObject> taken = slot->pool->Get();
    return taken.Get();  // null when the template failed to build (logged)
}

}  // namespace Quarn::Game
