// Engine::detail::CancellableWait: a wait on something outside the scheduler that tokens end.
#pragma once

#include <cassert>
#include <coroutine>
#include <type_traits>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/WaitNode.h"

namespace Engine {
namespace detail {

/// Ties a suspended wait to a token: its cancellation takes the coroutine back from whatever
/// would resume it (node->detach) and resumes it, throwing OperationCancelled, at the next
/// update step of the running world (at once inside an object's destruction; inline when no
/// world runs).
void WatchWait(const WaitNodePtr& node, const CancellationToken& token);

/// The awaiter of an outcome that something other than the scheduler delivers (a task's
/// completion, a completion source, a scene load), made cancellable by up to two tokens.
/// Source says how to wait:
///   bool Ready();                                  // finished already: no suspension
///   void Attach(handle, WaitNodePtr); // node is null when nothing can cancel
///   void Detach(const WaitNodePtr&);  // forget the waiter (on cancellation)
///   decltype(auto) Result();                        // the outcome (may throw)
/// Without a token that can be cancelled it costs nothing beyond the plain wait.
template <class Source>
class CancellableWait {
public:
    explicit CancellableWait(Source source, CancellationToken token = {}) noexcept
        : source_(std::move(source)), tokens_{std::move(token), {}} {}

    /// Also ends the wait when this token is cancelled (the owner's, say).
    CancellableWait& WithCancellation(CancellationToken token) & {
        Add(std::move(token));
        return *this;
    }
    CancellableWait&& WithCancellation(CancellationToken token) && {
        Add(std::move(token));
        return std::move(*this);
    }

    bool await_ready() {
        for (const CancellationToken& token : tokens_) {
            if (token.IsCancelled()) {
                cancelledEarly_ = true;
                return true;
            }
        }
        return source_.Ready();
    }
    void await_suspend(std::coroutine_handle<> handle) {
        if (!tokens_[0].CanBeCancelled() && !tokens_[1].CanBeCancelled()) {
            source_.Attach(handle, nullptr);
            return;
        }
        node_ = WaitNodePtr::Make();
        node_->handle = handle;
        // Runs only while the coroutine is suspended here, so this awaiter is alive.
        node_->detach = [this] { source_.Detach(node_); };
        source_.Attach(handle, node_);
        for (const CancellationToken& token : tokens_) {
            WatchWait(node_, token);
        }
    }
    decltype(auto) await_resume() {
        if (EndWait()) {
            throw OperationCancelled();
        }
        return source_.Result();
    }

    /// Ends the wait: whether a token ended it (then there is no result to read).
    bool EndWait() {
        if (cancelledEarly_) {
            return true;
        }
        if (node_) {
            WaitNodePtr node = std::move(node_);
            node->finished = true;
            node->UnregisterAll();
            node->detach = nullptr;
            if (node->cancelled) {
                return true;
            }
        }
        return false;
    }
    /// The outcome, once EndWait said the wait ran its course.
    decltype(auto) Result() { return source_.Result(); }
    const Source& GetSource() const noexcept { return source_; }

private:
    void Add(CancellationToken token) {
        if (!token.CanBeCancelled() || token == tokens_[0] || token == tokens_[1]) {
            return;
        }
        assert(!tokens_[1].CanBeCancelled() && "a wait observes at most two tokens");
        (tokens_[0].CanBeCancelled() ? tokens_[1] : tokens_[0]) = std::move(token);
    }

    Source source_;
    CancellationToken tokens_[2];
    WaitNodePtr node_;
    bool cancelledEarly_ = false;
};

/// The same wait told quietly: `co_await` gives false when a token ended it, or when the
/// outcome is a cancellation the source can tell without a throw (a task that ended with
/// OperationCancelled), instead of throwing OperationCancelled; else true for an outcome
/// without a value, or the outcome itself when it is a bool. Other exceptions are thrown.
template <class Source>
class QuietCancellableWait {
public:
    explicit QuietCancellableWait(CancellableWait<Source> wait) noexcept : wait_(std::move(wait)) {}

    QuietCancellableWait& WithCancellation(CancellationToken token) & {
        wait_.WithCancellation(std::move(token));
        return *this;
    }
    QuietCancellableWait&& WithCancellation(CancellationToken token) && {
        wait_.WithCancellation(std::move(token));
        return std::move(*this);
    }

    bool await_ready() { return wait_.await_ready(); }
    void await_suspend(std::coroutine_handle<> handle) { wait_.await_suspend(handle); }
    bool await_resume() {
        if (wait_.EndWait()) {
            return false;
        }
        if constexpr (requires { wait_.GetSource().TakeCancellation(); }) {
            if (wait_.GetSource().TakeCancellation()) {
                return false;
            }
        }
        if constexpr (std::is_void_v<decltype(wait_.Result())>) {
            wait_.Result();
            return true;
        } else {
            return static_cast<bool>(wait_.Result());
        }
    }

private:
    CancellableWait<Source> wait_;
};

}  // namespace detail
}  // namespace Engine
