// Engine::Task<T>: an eagerly started coroutine whose result or exception is awaited.
#pragma once

#include <cassert>
#include <concepts>
#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/CancellableWait.h"
#include "engine/async/Cancellation.h"
#include "engine/async/TaskOwner.h"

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

/// The owner token of the task that is running now (null outside tasks or in an unowned one).
const CancellationToken*& CurrentOwner() noexcept;

/// Whether an awaitable has an operator co_await of its own.
template <class A>
concept HasMemberCoAwait = requires(A&& awaitable) {
    std::forward<A>(awaitable).operator co_await();
};
/// Whether an awaitable can be made to observe one more token.
template <class A>
concept TakesCancellation = requires(A&& awaitable, CancellationToken token) {
    std::forward<A>(awaitable).WithCancellation(token);
};

/// A weak handle whose Get() gives a TaskOwner or null (Ref<SomeComponent>).
template <class P>
concept OwnerHandle = requires(const P& handle) {
    { handle.Get() } -> std::convertible_to<const TaskOwner*>;
};

struct TaskPromiseBase;

/// Wraps every awaiter of a task: the current owner is the task's while it runs and goes back
/// to the resumer's when it suspends, so tasks it starts inherit the right owner.
template <class Inner>
class OwnerScopedAwaiter {
public:
    OwnerScopedAwaiter(Inner&& inner, TaskPromiseBase& promise)
        : inner_(std::forward<Inner>(inner)), promise_(promise) {}

    bool await_ready() { return inner_.await_ready(); }
    template <class Handle>
    decltype(auto) await_suspend(Handle handle);
    decltype(auto) await_resume();

private:
    Inner inner_;  // a reference when the operand is itself the awaiter
    TaskPromiseBase& promise_;
    bool suspended_ = false;
};

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    bool done = false;
    bool detached = false;    // the Task handle is gone: the frame frees itself when it ends
    bool observed = false;    // someone read the result or the exception
    CancellationToken owner;  // cancelled when the owner stops; every wait observes it
    const CancellationToken* resumerOwner = nullptr;  // the current owner before it ran

    /// A coroutine without parameters inherits the owner of the task that starts it.
    TaskPromiseBase() noexcept : owner(Inherited()) {}
    /// A first parameter that is a TaskOwner (the object of a member coroutine), or a pointer
    /// or weak handle (Ref) to a live one, owns the task; otherwise it inherits the owner of
    /// the task that starts it.
    template <class First, class... Rest>
    TaskPromiseBase(First& first, Rest&... /*rest*/) noexcept {
        const TaskOwner* named = NamedOwner(first);
        owner = named != nullptr ? named->OwnerToken() : Inherited();
    }

    struct StartAwaiter {
        TaskPromiseBase& promise;
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept { promise.EnterOwnerScope(); }
    };
    StartAwaiter initial_suspend() noexcept { return {*this}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    /// Every wait goes through the owner scope and, where it can take one, observes the
    /// owner's token (a token that never fires for an unowned task).
    template <class A>
    auto await_transform(A&& awaitable) {
        if constexpr (TakesCancellation<A>) {
            using Inner = decltype(std::forward<A>(awaitable).WithCancellation(owner));
            return OwnerScopedAwaiter<Inner>(std::forward<A>(awaitable).WithCancellation(owner),
                                             *this);
        } else if constexpr (HasMemberCoAwait<A>) {
            using Inner = decltype(std::forward<A>(awaitable).operator co_await());
            return OwnerScopedAwaiter<Inner>(std::forward<A>(awaitable).operator co_await(), *this);
        } else {
            return OwnerScopedAwaiter<A&&>(std::forward<A>(awaitable), *this);
        }
    }

    void EnterOwnerScope() noexcept {
        const CancellationToken*& current = CurrentOwner();
        resumerOwner = current;
        current = owner.CanBeCancelled() ? &owner : nullptr;
    }
    void LeaveOwnerScope() noexcept { CurrentOwner() = resumerOwner; }

private:
    template <class P>
    static const TaskOwner* NamedOwner(const P& first) noexcept {
        if constexpr (std::is_base_of_v<TaskOwner, P>) {
            return &static_cast<const TaskOwner&>(first);
        } else if constexpr (std::is_pointer_v<P> &&
                             std::is_base_of_v<TaskOwner,
                                               std::remove_cv_t<std::remove_pointer_t<P>>>) {
            return first;
        } else if constexpr (OwnerHandle<P>) {
            return first.Get();
        } else {
            return nullptr;
        }
    }
    static CancellationToken Inherited() noexcept {
        const CancellationToken* current = CurrentOwner();
        return current != nullptr ? *current : CancellationToken();
    }
};

template <class Inner>
template <class Handle>
decltype(auto) OwnerScopedAwaiter<Inner>::await_suspend(Handle handle) {
    suspended_ = true;
    promise_.LeaveOwnerScope();
    try {
        return inner_.await_suspend(handle);
    } catch (...) {
        promise_.EnterOwnerScope();  // the task goes on at once, with the exception
        throw;
    }
}

template <class Inner>
decltype(auto) OwnerScopedAwaiter<Inner>::await_resume() {
    if (suspended_) {
        promise_.EnterOwnerScope();
    }
    return inner_.await_resume();
}

template <class Promise>
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
        Promise& promise = self.promise();
        promise.LeaveOwnerScope();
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
    using TaskPromiseBase::TaskPromiseBase;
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
    using TaskPromiseBase::TaskPromiseBase;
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
///
/// Owner: a coroutine whose first parameter is a TaskOwner (a Component's member coroutine),
/// or a pointer or Ref to one, is owned by it; any other coroutine is owned by the owner of the
/// task that starts it, if any. Every wait of an owned task (delays, frame waits, conditions, all
/// of/any of, another task, a completion source, an HTTP reply, a scene load) also ends with
/// OperationCancelled once the owner stops, and the engine resumes those waits while the
/// owner still lives, so an owned task never resumes into a destroyed object. A task
/// cancelled while awaiting another lets go of it: the other runs on (or is cancelled too when
/// it has the same owner) and frees itself when it ends. `co_await task.WithCancellation(t)`
/// gives up on an explicit token as well. Awaitables of other libraries pass through unchanged.
///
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
    auto operator co_await() & noexcept { return Awaiter<false>(WaitSource<false>{handle_}); }
    /// Awaiting a temporary task gives its result by value.
    auto operator co_await() && noexcept { return Awaiter<true>(WaitSource<true>{handle_}); }
    /// Awaits the task but gives up, throwing OperationCancelled, once the token is
    /// cancelled: `co_await http.Get(url).WithCancellation(token)`. The task itself goes on
    /// (unless its own waits observe the token); this handle still owns it.
    auto WithCancellation(CancellationToken token) & {
        return Awaiter<false>(WaitSource<false>{handle_}, std::move(token));
    }
    auto WithCancellation(CancellationToken token) && {
        return Awaiter<true>(WaitSource<true>{handle_}, std::move(token));
    }

    /// Awaits the task, but a cancellation, the awaiting task's (its owner's) or the one the
    /// task ended with, gives false instead of an exception: else true when a Task<void> has
    /// run to its end, or a Task<bool>'s own result (a task that stops quietly gives false
    /// itself). Another exception the task ended with is rethrown. Named first (see the note
    /// in Awaitables.h):
    ///     auto faded = fade.Quietly();
    ///     if (!co_await faded) co_return;
    auto Quietly() & requires(std::is_void_v<T> || std::is_same_v<T, bool>) {
        return detail::QuietCancellableWait<WaitSource<false>>(
            Awaiter<false>(WaitSource<false>{handle_}));
    }

private:
    // How a waiting task hangs on this one: as its continuation, resumed by symmetric
    // transfer when it ends. A cancelled waiter is simply unhooked; the task runs on.
    template <bool Move>
    struct WaitSource {
        Handle handle;
        bool Ready() const noexcept { return !handle || handle.promise().done; }
        void Attach(std::coroutine_handle<> awaiting,
                    const detail::WaitNodePtr& /*node*/) const noexcept {
            assert(!handle.promise().continuation && "a Task can be awaited by one waiter");
            handle.promise().continuation = awaiting;
        }
        void Detach(const detail::WaitNodePtr& /*node*/) const noexcept {
            handle.promise().continuation = {};
        }
        /// Whether the task ended with OperationCancelled (then read: observed).
        bool TakeCancellation() const noexcept {
            if (!handle || !detail::IsCancellation(handle.promise().exception)) {
                return false;
            }
            handle.promise().continuation = {};
            handle.promise().observed = true;
            return true;
        }
        decltype(auto) Result() const {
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
    template <bool Move>
    using Awaiter = detail::CancellableWait<WaitSource<Move>>;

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
