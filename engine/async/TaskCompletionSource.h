// Engine::TaskCompletionSource<T>: a task finished by hand (callbacks into tasks).
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/async/CancellableWait.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/WaitNode.h"

namespace Engine {

namespace detail {

template <class T>
struct CompletionState {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> value;
    std::exception_ptr exception;
    bool set = false;
    WaiterList waiters;

    void Resume() { waiters.ResumeAll(); }
};

template <class T>
struct CompletionWait {
    std::shared_ptr<CompletionState<T>> state;
    bool Ready() const noexcept { return state->set; }
    void Attach(std::coroutine_handle<> handle, WaitNodePtr node) const {
        state->waiters.Add(handle, std::move(node));
    }
    void Detach(const WaitNodePtr& node) const { state->waiters.Remove(node); }
    T Result() const {
        if (state->exception) {
            std::rethrow_exception(state->exception);
        }
        if constexpr (!std::is_void_v<T>) {
            return *state->value;
        }
    }
};

template <class T>
using CompletionAwaiter = CancellableWait<CompletionWait<T>>;

template <class T>
Task<T> AwaitCompletion(std::shared_ptr<CompletionState<T>> state, CancellationToken token) {
    // HACK: a named awaiter, not a braced temporary: gcc 12.2 destroys an aggregate temporary
    // created inside a co_await expression twice (seen under ASan as a double release of the
    // shared state). Keep awaiters that own resources in named locals.
    CompletionAwaiter<T> awaiter(CompletionWait<T>{std::move(state)}, std::move(token));
    if constexpr (std::is_void_v<T>) {
        co_await awaiter;
    } else {
        co_return co_await awaiter;
    }
}

}  // namespace detail

/// Bridges callback-style code into tasks: GetTask() gives tasks that finish when SetResult,
/// SetException or SetCancelled is called. Waiting tasks resume inside that call, on the
/// calling thread, which must be the main thread (worker threads post to MainThreadQueue
/// first). Destroying the source before it was set fails its tasks with BrokenPromise.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::CompletionState<T>>()) {}
    TaskCompletionSource(TaskCompletionSource&&) noexcept = default;
    TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
        if (this != &other) {
            Abandon();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    TaskCompletionSource(const TaskCompletionSource&) = delete;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;
    ~TaskCompletionSource() { Abandon(); }

    /// A task that finishes with this source's outcome; may be called any number of times.
    /// Started inside an owned task, it is owned too (it ends when the owner stops).
    Task<T> GetTask() const { return detail::AwaitCompletion<T>(state_, {}); }
    /// The same, but it gives up with OperationCancelled once the token is cancelled; the
    /// source itself is not affected and still finishes its other tasks.
    Task<T> GetTask(CancellationToken token) const {
        return detail::AwaitCompletion<T>(state_, std::move(token));
    }

    /// Finishes with a value; false (and nothing changes) when already finished.
    template <class U = T>
    requires(!std::is_void_v<U>) bool SetResult(U value) {
        if (state_->set) {
            return false;
        }
        state_->value.emplace(std::move(value));
        return Finish();
    }
    /// Finishes a void source; false when already finished.
    template <class U = T>
    requires std::is_void_v<U>
    bool SetResult() {
        if (state_->set) {
            return false;
        }
        return Finish();
    }
    /// Finishes with an exception; false when already finished.
    bool SetException(std::exception_ptr error) {
        if (state_->set) {
            return false;
        }
        state_->exception = std::move(error);
        return Finish();
    }
    /// Finishes as cancelled (waiters get OperationCancelled); false when already finished.
    bool SetCancelled() { return SetException(std::make_exception_ptr(OperationCancelled())); }
    /// Whether the source has finished.
    bool IsSet() const { return state_ && state_->set; }

private:
    bool Finish() {
        auto keep = state_;
        keep->set = true;
        keep->Resume();
        return true;
    }
    void Abandon() {
        if (state_ && !state_->set) {
            SetException(std::make_exception_ptr(BrokenPromise()));
        }
    }

    std::shared_ptr<detail::CompletionState<T>> state_;
};

}  // namespace Engine
