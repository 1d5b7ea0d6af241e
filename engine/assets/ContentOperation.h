// ContentOperation: one named, asynchronous operation of the content catalogs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetStatus.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace Engine {

/// The result of a content operation that only succeeds or fails.
struct ContentDone {};

namespace detail {

template <class T>
struct ContentOperationState {
    explicit ContentOperationState(std::string operationName) : name(std::move(operationName)) {}

    std::string name;
    AssetStatus status = AssetStatus::Loading;
    std::string error;
    std::optional<T> result;
    TaskCompletionSource<void> done;
};

}  // namespace detail

/// A content catalog operation under way or done: its name (for messages such as
/// "CheckForCatalogUpdates failed: ..."), its status, its error text and, on success, its
/// result. `Completion` finishes when it does, success or not. Copies share the operation.
/// Main thread only.
template <class T>
class ContentOperation {
public:
    ContentOperation() = default;
    explicit ContentOperation(std::shared_ptr<detail::ContentOperationState<T>> state)
        : state_(std::move(state)) {}

    /// The operation's name.
    const std::string& Name() const { return state_ ? state_->name : Empty(); }
    /// Its status.
    AssetStatus Status() const { return state_ ? state_->status : AssetStatus::None; }
    /// Whether it has finished, either way.
    bool IsDone() const {
        return Status() == AssetStatus::Succeeded || Status() == AssetStatus::Failed;
    }
    /// Why it failed.
    const std::string& Error() const { return state_ ? state_->error : Empty(); }
    /// The result, or null unless it succeeded.
    const T* Result() const {
        return Status() == AssetStatus::Succeeded && state_->result ? &*state_->result : nullptr;
    }
    /// Finishes when the operation has.
    Task<void> Completion() const {
        if (!state_ || IsDone()) {
            return CompletedTask();
        }
        return state_->done.GetTask();
    }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }

    std::shared_ptr<detail::ContentOperationState<T>> state_;
};

}  // namespace Engine
