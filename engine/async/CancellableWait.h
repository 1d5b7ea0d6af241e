// Engine::detail::CancellableWait: a wait on something outside the scheduler that tokens end.
#pragma once

#include <cassert>
#include <coroutine>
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
        if (cancelledEarly_) {
            throw OperationCancelled();
        }
        if (node_) {
            WaitNodePtr node = std::move(node_);
            node->finished = true;
            node->UnregisterAll();
            node->detach = nullptr;
            if (node->cancelled) {
                throw OperationCancelled();
            }
        }
        return source_.Result();
    }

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

}  // namespace detail
}  // namespace Engine
