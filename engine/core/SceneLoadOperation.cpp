/*
 * Reads and waits on a load state shared by copies of the handle; a handle without state counts as
 * finished and failed.
 */
#include "engine/core/SceneLoadOperation.h"

namespace Engine {
namespace {
const std::string kNoName;

// Takes the handle by value, so the coroutine holds the shared state while it waits.
Task<bool> AwaitLoad(SceneLoadOperation operation) {
    co_return co_await operation;
}
}  // namespace

const std::string& SceneLoadOperation::SceneName() const {
    return state_ ? state_->name : kNoName;
}

void SceneLoadOperation::OnCompleted(std::function<void(bool)> callback) const {
    if (!callback) {
        return;
    }
    if (IsDone()) {
        callback(Succeeded());
        return;
    }
    state_->completed.push_back(std::move(callback));
}

Task<bool> SceneLoadOperation::AsTask() const {
    return AwaitLoad(*this);
}

}  // namespace Engine
