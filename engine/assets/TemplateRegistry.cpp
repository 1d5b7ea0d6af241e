// TemplateRegistry: object templates registered by key, loaded and instantiated asynchronously.
#include "engine/assets/TemplateRegistry.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// An empty error means success. Status and error are written before done is set, so code that
// wakes on done finds the outcome already in place.
void Complete(detail::TemplateOperation& operation, std::string error) {
    if (error.empty()) {
        operation.status = AssetStatus::Succeeded;
    } else {
        operation.status = AssetStatus::Failed;
        operation.error = std::move(error);
        Log::Error("Assets: {}", operation.error);
    }
    operation.done.SetResult();
}

}  // namespace

TemplateRegistry::TemplateRegistry(World& world) : world_(world) {}

// Queued callbacks hold only a weak reference to the flag, so they notice a dead registry both by
// the false value and by the flag having expired.
TemplateRegistry::~TemplateRegistry() {
    *alive_ = false;
}

void TemplateRegistry::Register(std::string key, ObjectTemplate::Builder builder) {
    // The key is copied into the template first because the next line moves it into the map;
    // swapping the two would build the template with a moved-from key.
    ObjectTemplate made(key, std::move(builder));
    templates_.insert_or_assign(std::move(key), std::move(made));
}

std::optional<ObjectTemplate> TemplateRegistry::Find(const std::string& key) const {
    const auto found = templates_.find(key);
    if (found == templates_.end()) {
        return std::nullopt;
    }
    return found->second;
}

TemplateHandle TemplateRegistry::LoadAsync(const std::string& key) {
    // Counts requests, so an unknown key also raises it, while InstantiateAsync leaves it alone.
    ++loadsStarted_;
    return TemplateHandle(Begin(key, false, nullptr));
}

InstanceHandle TemplateRegistry::InstantiateAsync(const std::string& key, SceneObject* parent) {
    return InstanceHandle(Begin(key, true, parent));
}

std::shared_ptr<detail::TemplateOperation> TemplateRegistry::Begin(const std::string& key,
                                                                   bool instantiate,
                                                                   SceneObject* parent) {
    auto operation = std::make_shared<detail::TemplateOperation>(key);
    // Held weakly so that the queue does not keep an abandoned request alive: once the last
    // outside reference is dropped, the callback finds nothing and returns.
    std::weak_ptr<detail::TemplateOperation> weak = operation;
    std::weak_ptr<bool> alive = alive_;
    Ref<SceneObject> parentRef(parent);
    // Remembered apart from the reference, because by the time the callback runs an empty
    // parentRef could mean either no parent was given or the parent has gone. Only the second is
    // an error.
    const bool hadParent = parent != nullptr;
    world_.GetMainThreadQueue().Post([this, weak, alive, parentRef, hadParent, instantiate] {
        auto operation = weak.lock();
        if (!operation) {
            return;
        }
        // Must come before any use of templates_ or world_, since the captured this may dangle
        // once the registry is destroyed. The operation keeps its own key, so the message can
        // still name it.
        if (auto flag = alive.lock(); !flag || !*flag) {
            Complete(*operation, "template \"" + operation->key + "\": the registry is gone");
            return;
        }
        // Looked up when the callback runs, not when the request was made: a template registered
        // or replaced in between is the one used.
        const auto found = templates_.find(operation->key);
        if (found == templates_.end()) {
            Complete(*operation, "no template is registered under \"" + operation->key + "\"");
            return;
        }
        if (!instantiate) {
            operation->loaded = found->second;
            Complete(*operation, {});
            return;
        }
        if (operation->released) {
            Complete(*operation, "template \"" + operation->key +
                                     "\": the instance was released before it was made");
            return;
        }
        if (hadParent && (!parentRef || parentRef->IsDestroyed())) {
            Complete(*operation, "template \"" + operation->key +
                                     "\": the parent was destroyed before instantiation");
            return;
        }
        std::string error;
        SceneObject* object = found->second.Instantiate(world_, parentRef.Get(), &error);
        if (object == nullptr) {
            Complete(*operation, std::move(error));
            return;
        }
        // Stored before Complete, for the same reason as the status: a waiter reads the instance
        // as soon as done is set.
        operation->instance = Ref<SceneObject>(object);
        Complete(*operation, {});
    });
    return operation;
}

}  // namespace Engine
