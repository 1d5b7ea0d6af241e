// Engine awaitables: delays, frame waits, conditions, and combinators over tasks.
#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Time.h"

namespace Engine {

class World;

// HACK: gcc 12.2 miscompiles a lambda expression or a braced (aggregate) temporary written
// inside a co_await expression: its captured state is destroyed twice (a shared_ptr capture
// is released twice). Until the compiler is fixed, build such arguments in a named local:
//     auto wait = WaitUntil([this] { return ready_; }, token);   // fine
//     co_await wait;
//     co_await WaitUntil([this] { return ready_; });              // NOT fine with gcc 12
// Plain values, named variables and function results (Delay(1.0f, token)) are fine. A member
// call on a wait's temporary (Delay(1.0f, token).Quietly()) is not: the temporary does not
// survive the suspension (seen as a resumption of a freed frame); name the wait first.

/// The awaiter behind Delay, NextFrame, EndOfFrame and WaitUntil. It registers with the
/// scheduler of the world whose frame is running (World::Current()) and resumes there. A
/// cancelled token (or a world shutting down) makes the wait throw OperationCancelled: at
/// once when it was already cancelled, else at the next update step, or inside the
/// end-of-frame step when the token is a destroyed object's (see World). In a task owned by a
/// component the owner's cancellation ends the wait too. Quietly() makes the same wait tell
/// its cancellation without an exception.
class WaitAwaiter {
public:
    enum class Kind { Delay, NextFrame, EndOfFrame, Condition };

    WaitAwaiter(Kind kind, float seconds, TimeMode mode, std::function<bool()> predicate,
                CancellationToken token);

    /// Also ends the wait when this token is cancelled (a wait observes at most two tokens).
    WaitAwaiter& WithCancellation(CancellationToken token) &;
    WaitAwaiter&& WithCancellation(CancellationToken token) &&;
    /// The same wait, ended by the same tokens, but its cancellation is its result instead of
    /// an OperationCancelled: `co_await` gives false when it was cancelled. For a task that
    /// simply stops on cancellation, at no exception's cost (named first, see the HACK above):
    ///     auto wait = Delay(t, token).Quietly();
    ///     if (!co_await wait) co_return;
    /// A failing condition still throws.
    WaitAwaiter& Quietly() &;
    WaitAwaiter&& Quietly() &&;

    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle);
    /// True when the wait ran its course; a cancelled wait throws OperationCancelled, or gives
    /// false when it was made Quietly().
    bool await_resume();

private:
    /// Ends the wait: whether it was cancelled (rethrows a condition's exception).
    bool Cancelled();

    Kind kind_;
    float seconds_;
    TimeMode mode_;
    std::function<bool()> predicate_;
    CancellationToken token_;
    CancellationToken alsoToken_;
    detail::WaitNodePtr node_;
    bool cancelledEarly_ = false;
    bool quiet_ = false;
};

/// Waits `seconds` of game time (Scaled: stops while timeScale is 0) or real time (Unscaled);
/// resumes at the first update step at which that much time has passed.
WaitAwaiter Delay(float seconds, TimeMode mode = TimeMode::Scaled, CancellationToken token = {});
/// Waits `seconds` of game time, cancellable.
WaitAwaiter Delay(float seconds, CancellationToken token);
/// Resumes at the update step of the next frame.
WaitAwaiter NextFrame(CancellationToken token = {});
/// Resumes at the end of this frame, after its destructions (the next end of frame when
/// already past it).
WaitAwaiter EndOfFrame(CancellationToken token = {});
/// Continues at once when the condition holds, else checks it at every update step. A
/// condition that throws ends the wait with its exception.
WaitAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {});
/// Continues once the condition no longer holds.
WaitAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token = {});

namespace detail {

template <class T>
Task<void> DiscardResult(Task<T> task) {
    co_await std::move(task);
}

Task<void> WhenAllVoid(std::vector<Task<void>> tasks);

template <class T>
Task<void> WatchFirst(Task<T> task, std::shared_ptr<TaskCompletionSource<size_t>> first,
                      size_t index) {
    try {
        co_await std::move(task);
        first->SetResult(index);
    } catch (...) {
        if (!first->SetException(std::current_exception())) {
            ReportUnobservedException(std::current_exception());
        }
    }
}

}  // namespace detail

/// Finishes when every task has finished. When some failed, the first failure in argument
/// order is rethrown after all of them finished.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    return detail::WhenAllVoid(std::move(tasks));
}

/// Finishes with every task's result, in order, once all have finished (see above for errors).
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr firstError;
    std::vector<T> results;
    results.reserve(tasks.size());
    for (Task<T>& task : tasks) {
        try {
            results.push_back(co_await std::move(task));
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
    co_return results;
}

/// Finishes when every task has finished; results are dropped.
template <class... T>
requires(sizeof...(T) > 0) Task<void> WhenAll(Task<T>... tasks) {
    std::vector<Task<void>> all;
    all.reserve(sizeof...(T));
    (all.push_back(detail::DiscardResult(std::move(tasks))), ...);
    co_await detail::WhenAllVoid(std::move(all));
}

/// Finishes with the index of the first task to finish (rethrowing its exception when it
/// failed). The other tasks keep running; failures among them are logged. Inside an owned
/// task the watchers are owned too, so they stop with the owner.
template <class T>
Task<size_t> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) {
        throw std::invalid_argument("WhenAny needs at least one task");
    }
    auto first = std::make_shared<TaskCompletionSource<size_t>>();
    Task<size_t> winner = first->GetTask();
    for (size_t i = 0; i < tasks.size(); ++i) {
        detail::WatchFirst(std::move(tasks[i]), first, i).Detach();
    }
    first.reset();
    co_return co_await std::move(winner);
}

/// Finishes with the argument index of the first task to finish.
template <class... T>
requires(sizeof...(T) > 0) Task<size_t> WhenAny(Task<T>... tasks) {
    std::vector<Task<void>> all;
    all.reserve(sizeof...(T));
    (all.push_back(detail::DiscardResult(std::move(tasks))), ...);
    co_return co_await WhenAny(std::move(all));
}

}  // namespace Engine
