// Engine::SceneLoadOperation: the progress and completion of an asynchronous scene load.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellableWait.h"
#include "engine/async/Task.h"
#include "engine/async/WaitNode.h"

namespace Engine {

/// How a load treats the scenes already loaded.
enum class LoadMode {
    Single,    ///< unloads every loaded scene (kept objects survive), then loads
    Additive,  ///< loads next to the scenes already loaded
};

namespace detail {
struct SceneLoadState {
    std::string name;
    LoadMode mode = LoadMode::Single;
    int priority = 0;
    uint64_t order = 0;
    float progress = 0.0f;
    bool done = false;
    bool succeeded = false;
    std::vector<std::function<void(bool)>> completed;
    WaiterList waiters;
};

// How a task waits for a load (see CancellableWait).
struct SceneLoadWait {
    std::shared_ptr<SceneLoadState> state;
    bool Ready() const noexcept { return !state || state->done; }
    void Attach(std::coroutine_handle<> handle, WaitNodePtr node) const {
        state->waiters.Add(handle, std::move(node));
    }
    void Detach(const WaitNodePtr& node) const { state->waiters.Remove(node); }
    bool Result() const noexcept { return state && state->succeeded; }
};
}  // namespace detail

/// A handle on a scene load started with SceneManager::LoadSceneAsync. Pending loads run one
/// per frame, at the end of the frame, highest priority first (equal priorities in request
/// order); the new scene is active and built when the operation completes. `co_await op`
/// gives true when the scene was loaded (false for an unknown name). Cheap to copy.
class SceneLoadOperation {
public:
    /// An empty operation: done and failed.
    SceneLoadOperation() = default;
    explicit SceneLoadOperation(std::shared_ptr<detail::SceneLoadState> state)
        : state_(std::move(state)) {}

    /// The scene's name.
    const std::string& SceneName() const;
    /// Whether the load has finished (either way).
    bool IsDone() const { return !state_ || state_->done; }
    /// Whether the scene was loaded.
    bool Succeeded() const { return state_ && state_->succeeded; }
    /// 0 when queued, 0.9 while waiting for its turn, 1 when done.
    float Progress() const { return state_ ? state_->progress : 1.0f; }
    /// The priority it was queued with.
    int Priority() const { return state_ ? state_->priority : 0; }
    /// Runs the callback when the load finishes (at once when it already has).
    void OnCompleted(std::function<void(bool succeeded)> callback) const;
    /// A task that finishes with Succeeded() when the load is done.
    Task<bool> AsTask() const;

    using Awaiter = detail::CancellableWait<detail::SceneLoadWait>;
    /// Waits for the load; gives Succeeded().
    Awaiter operator co_await() const noexcept { return Awaiter(detail::SceneLoadWait{state_}); }
    /// Waits for the load but gives up, throwing OperationCancelled, once the token is
    /// cancelled (the load itself goes on).
    Awaiter WithCancellation(CancellationToken token) const noexcept {
        return Awaiter(detail::SceneLoadWait{state_}, std::move(token));
    }

private:
    std::shared_ptr<detail::SceneLoadState> state_;
};

}  // namespace Engine
