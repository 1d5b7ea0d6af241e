// Engine::Task<T>: an eagerly started coroutine whose result or exception is awaited.
#pragma once

#include <cassert>
#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

/// Thrown when an empty Task (default-constructed or moved from) is awaited or read, or when a
/// TaskCompletionSource is destroyed before it gave a result.
class BrokenPromise : public std::logic_error {
public:
    BrokenPromise() : std::logic_error("broken promise: the task has no result and never will") {}
};

template <class T = void>
class Task;

namespace detail {

/// Logs a task's exception nobody observed (OperationCancelled is not a failure: not logged).
void ReportUnobservedException(std::exception_ptr error) noexcept;
/// Whether the exception is an OperationCancelled.
bool IsCancellation(std::exception_ptr error) noexcept;

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    bool done = false;
    bool detached = false;  // the Task handle is gone: the frame frees itself when it ends
    bool observed = false;  // someone read the result or the exception

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <class Promise>
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
        Promise& promise = self.promise();
        promise.done = true;
        if (promise.continuation) {
            // Symmetric transfer: the awaiting task resumes without growing the stack.
            return promise.continuation;
        }
        if (promise.detached) {
            if (promise.exception && !promise.observed) {
                ReportUnobservedException(promise.exception);
            }
            self.destroy();
        }
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;

    Task<T> get_return_object() noexcept;
    TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    template <class U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
};

}  // namespace detail

/// A coroutine task. Calling a function that returns Task<T> runs its body at once, up to its
/// first wait that does not complete immediately (eager start, like the game's operations);
/// the rest runs on the main thread when the wait completes, at the frame loop's update step.
///
/// The Task is a move-only handle on the coroutine. `co_await task` gives the result or
/// rethrows the task's exception; awaiting a task that has already finished continues at once
/// without suspending, so long chains of immediately completing awaits cannot exhaust the
/// stack. Dropping the handle (or Detach) lets the coroutine run on by itself
/// (fire-and-forget); its frame is freed when it ends. An exception nobody observed is logged
/// when the task is dropped or, when detached, when it ends; an OperationCancelled is not.
/// Never make a capturing lambda a coroutine: its captures die with the lambda object. Write
/// coroutines as functions (or member functions) taking their inputs as parameters.
template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    /// An empty task; awaiting it throws BrokenPromise.
    Task() noexcept = default;
    explicit Task(Handle handle) noexcept : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;  // one owner: the frame is freed exactly once
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    /// Whether the handle refers to a coroutine.
    bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    /// Whether the coroutine has finished (returned or thrown); true for an empty task.
    bool IsDone() const noexcept { return !handle_ || handle_.promise().done; }
    /// Whether the coroutine finished with an exception.
    bool IsFaulted() const noexcept {
        return handle_ && handle_.promise().done && handle_.promise().exception;
    }
    /// Whether the coroutine finished with OperationCancelled.
    bool IsCancelled() const noexcept {
        return IsFaulted() && detail::IsCancellation(handle_.promise().exception);
    }
    /// The exception the task ended with (marks it observed), or null.
    std::exception_ptr Exception() const noexcept {
        if (!handle_) {
            return nullptr;
        }
        handle_.promise().observed = true;
        return handle_.promise().exception;
    }

    /// The result of a finished task; rethrows its exception. Throws std::logic_error when it
    /// has not finished yet and BrokenPromise when the task is empty.
    decltype(auto) Result() {
        if (!handle_) {
            throw BrokenPromise();
        }
        if (!handle_.promise().done) {
            throw std::logic_error("Task::Result read before the task finished");
        }
        return ReadResult();
    }

    /// Lets the coroutine run on by itself; this handle becomes empty.
    void Detach() noexcept { Release(); }

    /// Awaiting a named task gives its result by reference (void for Task<void>).
    auto operator co_await() & noexcept { return Awaiter<false>{handle_}; }
    /// Awaiting a temporary task gives its result by value.
    auto operator co_await() && noexcept { return Awaiter<true>{handle_}; }

private:
    template <bool Move>
    struct Awaiter {
        Handle handle;
        bool await_ready() const noexcept { return !handle || handle.promise().done; }
        void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
            assert(!handle.promise().continuation && "a Task can be awaited by one waiter");
            handle.promise().continuation = awaiting;
        }
        decltype(auto) await_resume() const {
            if (!handle) {
                throw BrokenPromise();
            }
            promise_type& promise = handle.promise();
            promise.continuation = {};
            promise.observed = true;
            if (promise.exception) {
                std::rethrow_exception(promise.exception);
            }
            if constexpr (std::is_void_v<T>) {
                return;
            } else if constexpr (Move) {
                return T(std::move(*promise.value));
            } else {
                return static_cast<T&>(*promise.value);
            }
        }
    };

    decltype(auto) ReadResult() {
        promise_type& promise = handle_.promise();
        promise.observed = true;
        if (promise.exception) {
            std::rethrow_exception(promise.exception);
        }
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return static_cast<T&>(*promise.value);
        }
    }

    void Release() noexcept {
        if (!handle_) {
            return;
        }
        promise_type& promise = handle_.promise();
        if (promise.done) {
            if (promise.exception && !promise.observed) {
                detail::ReportUnobservedException(promise.exception);
            }
            handle_.destroy();
        } else {
            promise.detached = true;
        }
        handle_ = {};
    }

    Handle handle_;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

}  // namespace detail

/// A task that has already finished with this value.
template <class T>
Task<std::decay_t<T>> FromResult(T value) {
    co_return std::move(value);
}

/// A task that has already finished.
Task<void> CompletedTask();

}  // namespace Engine
