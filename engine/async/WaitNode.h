// Engine::detail::WaitNode: one suspended wait, and the lists of waiters that finish it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"

namespace Engine {
namespace detail {

/// One suspended wait. Shared between the awaiter in the coroutine frame, whatever finishes
/// the wait (the scheduler's queues, a completion source, a scene load) and the cancellation
/// callbacks, so whichever finishes it first wins and the coroutine is resumed exactly once.
/// Always made by std::make_shared: a cancellation callback holds the bare node (its
/// registration dies with it, so it never outlives it) and takes a share when it fires.
struct WaitNode : std::enable_shared_from_this<WaitNode> {
    std::coroutine_handle<> handle;
    bool finished = false;
    bool cancelled = false;
    bool resumed = false;
    std::exception_ptr error;
    std::function<bool()> predicate;
    // Takes the handle back from whatever would otherwise resume it (run on cancellation).
    std::function<void()> detach;
    // A wait observes at most two tokens: its own and its task's owner.
    CancellationRegistration registrations[2];

    /// The registration slot for the next token.
    CancellationRegistration& FreeRegistration() {
        return registrations[0].Active() ? registrations[1] : registrations[0];
    }
    /// Marks the wait cancelled and takes it back from its source; false when it had already
    /// finished (then nothing changes).
    bool MarkCancelled() {
        if (finished) {
            return false;
        }
        finished = true;
        cancelled = true;
        if (detach) {
            std::function<void()> take = std::move(detach);
            detach = nullptr;
            take();
        }
        return true;
    }
    void UnregisterAll() {
        for (CancellationRegistration& registration : registrations) {
            registration.Unregister();
        }
    }
};

/// Resumes the node's coroutine unless the wait was already finished (cancelled, say).
inline void ResumeWait(const std::shared_ptr<WaitNode>& node) {
    if (node->finished) {
        return;
    }
    node->finished = true;
    node->resumed = true;
    node->UnregisterAll();
    // The node may be released by the coroutine as it resumes; keep it for the call.
    std::shared_ptr<WaitNode> keep = node;
    keep->handle.resume();
}

/// The coroutines waiting on one outcome (a completion source, a scene load). A waiter with a
/// node can be cancelled: it is then skipped, so it never resumes twice.
class WaiterList {
public:
    /// Adds a waiter; node is null for a wait that cannot be cancelled.
    void Add(std::coroutine_handle<> handle, std::shared_ptr<WaitNode> node) {
        waiters_.push_back(Waiter{handle, std::move(node)});
    }
    /// Forgets the waiter of a cancelled wait.
    void Remove(const std::shared_ptr<WaitNode>& node) {
        std::erase_if(waiters_, [&](const Waiter& waiter) { return waiter.node == node; });
    }
    /// Resumes every waiter added so far, in order, skipping cancelled ones.
    void ResumeAll() {
        std::vector<Waiter> waiting = std::move(waiters_);
        waiters_.clear();
        for (Waiter& waiter : waiting) {
            if (waiter.node) {
                ResumeWait(waiter.node);
            } else {
                waiter.handle.resume();
            }
        }
    }
    bool Empty() const { return waiters_.empty(); }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        std::shared_ptr<WaitNode> node;
    };
    std::vector<Waiter> waiters_;
};

}  // namespace detail
}  // namespace Engine
