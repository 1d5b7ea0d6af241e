// Engine::EndCancelled: a task told its cancellation quietly still ends cancelled.
#pragma once

#include <coroutine>
#include <exception>

#include "engine/async/Cancellation.h"

namespace Engine {
namespace detail {

struct EndCancelledAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) const noexcept {
        // Made without a throw (the library builds the exception object in place).
        handle.promise().exception = std::make_exception_ptr(OperationCancelled());
        return false;  // goes on at once, to the co_return that follows
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

/// Marks the running task as ended by cancellation, for a task whose quiet wait told it so and
/// whose callers look at how it ended: `co_await EndCancelled(); co_return;` ends it as an
/// OperationCancelled leaving it would (IsCancelled(), awaiting it throws OperationCancelled or
/// gives false through Quietly(), an unobserved end is not logged), at no exception's cost
/// here. Only the co_return that must follow ends it.
inline detail::EndCancelledAwaiter EndCancelled() noexcept {
    return {};
}

}  // namespace Engine
