// TemplateHandle and InstanceHandle: the asynchronous results of TemplateRegistry.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetStatus.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace detail {

/// One template load or instantiation, shared by its handle and the pending completion.
struct TemplateOperation {
    explicit TemplateOperation(std::string templateKey) : key(std::move(templateKey)) {}

    std::string key;
    AssetStatus status = AssetStatus::Loading;
    std::string error;
    ObjectTemplate loaded;
    Ref<SceneObject> instance;
    bool released = false;
    TaskCompletionSource<void> done;
};

}  // namespace detail

/// A template loaded by key (`TemplateRegistry::LoadAsync`): status, error, and the template to
/// instantiate as often as needed. Copies share the load. Main thread only.
class TemplateHandle {
public:
    TemplateHandle() = default;
    explicit TemplateHandle(std::shared_ptr<detail::TemplateOperation> operation)
        : operation_(std::move(operation)) {}

    /// The load's status.
    AssetStatus Status() const { return operation_ ? operation_->status : AssetStatus::None; }
    /// Whether the load has finished, either way.
    bool IsDone() const {
        return Status() == AssetStatus::Succeeded || Status() == AssetStatus::Failed;
    }
    /// Why it failed.
    const std::string& Error() const;
    /// The template, or null unless the load succeeded.
    const ObjectTemplate* Get() const {
        return Status() == AssetStatus::Succeeded ? &operation_->loaded : nullptr;
    }
    /// Finishes when the load has (check Status after it).
    Task<void> Completion() const;
    /// Gives the handle up.
    void Release() { operation_.reset(); }

private:
    std::shared_ptr<detail::TemplateOperation> operation_;
};

/// An object instantiated from a template (`TemplateRegistry::InstantiateAsync`): status, error
/// and the object. `Release` destroys the object (also when it is released before the
/// instantiation finished). Copies share the instance. Main thread only.
class InstanceHandle {
public:
    InstanceHandle() = default;
    explicit InstanceHandle(std::shared_ptr<detail::TemplateOperation> operation)
        : operation_(std::move(operation)) {}

    /// The instantiation's status.
    AssetStatus Status() const { return operation_ ? operation_->status : AssetStatus::None; }
    /// Whether the instantiation has finished, either way.
    bool IsDone() const {
        return Status() == AssetStatus::Succeeded || Status() == AssetStatus::Failed;
    }
    /// Why it failed.
    const std::string& Error() const;
    /// The object, or null until it exists (and after it was destroyed).
    SceneObject* Get() const { return operation_ ? operation_->instance.Get() : nullptr; }
    /// Finishes when the instantiation has (check Status after it).
    Task<void> Completion() const;
    /// Destroys the instance and gives the handle up.
    void Release();

private:
    std::shared_ptr<detail::TemplateOperation> operation_;
};

}  // namespace Engine
