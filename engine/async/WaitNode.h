// Engine::detail::WaitNode: one suspended wait, and the lists of waiters that finish it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"

namespace Engine {
namespace detail {

class WaitNodePtr;

/// One suspended wait. Shared between the awaiter in the coroutine frame, whatever finishes
/// the wait (the scheduler's queues, a completion source, a scene load) and the cancellation
/// callbacks, so whichever finishes it first wins and the coroutine is resumed exactly once.
/// Always made by WaitNodePtr::Make and held by counted WaitNodePtr handles: a cancellation
/// callback holds the bare node (its registration is dropped with the last handle, so it
/// never outlives it) and takes a handle when it fires. A node whose last handle goes is
/// cleared and kept for the next wait of its thread, so waiting allocates nothing once a
/// thread has as many nodes as it ever had waits at once.
struct WaitNode {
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

    // WaitNodePtr's bookkeeping: the handles on the node (at zero it goes back to its
    // thread's spare nodes), and the next spare node while it is one.
    std::uint32_t refs_ = 0;
    WaitNode* nextSpare_ = nullptr;
};

/// A counted handle on a WaitNode (main thread only: the count is not atomic). Copying shares
/// the node; the last handle to go clears it (its registrations, predicate and callbacks
/// first) and keeps it for reuse.
class WaitNodePtr {
public:
    WaitNodePtr() noexcept = default;
    WaitNodePtr(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): like a pointer
    /// Another handle on a node that is still held (a firing cancellation callback's).
    explicit WaitNodePtr(WaitNode* node) noexcept : node_(node) {
        if (node_ != nullptr) {
            ++node_->refs_;
        }
    }
    WaitNodePtr(const WaitNodePtr& other) noexcept : WaitNodePtr(other.node_) {}
    WaitNodePtr(WaitNodePtr&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    WaitNodePtr& operator=(const WaitNodePtr& other) noexcept {
        WaitNodePtr(other).Swap(*this);
        return *this;
    }
    WaitNodePtr& operator=(WaitNodePtr&& other) noexcept {
        WaitNodePtr(std::move(other)).Swap(*this);
        return *this;
    }
    ~WaitNodePtr() { Reset(); }

    /// A fresh node: a spare one of this thread when there is one.
    static WaitNodePtr Make();
    /// Takes over a handle that Release gave up (its count is not raised again).
    static WaitNodePtr Adopt(WaitNode* node) noexcept {
        WaitNodePtr adopted;
        adopted.node_ = node;
        return adopted;
    }
    /// Gives up the handle without letting go of its count: the caller keeps the node as a
    /// bare pointer (a queue entry that moves about cheaply) until it hands it to Adopt.
    [[nodiscard]] WaitNode* Release() noexcept { return std::exchange(node_, nullptr); }
    void Swap(WaitNodePtr& other) noexcept { std::swap(node_, other.node_); }

    void Reset() noexcept {
        if (WaitNode* node = std::exchange(node_, nullptr); node != nullptr && --node->refs_ == 0) {
            Recycle(node);
        }
    }
    WaitNode* get() const noexcept { return node_; }
    WaitNode* operator->() const noexcept { return node_; }
    WaitNode& operator*() const noexcept { return *node_; }
    explicit operator bool() const noexcept { return node_ != nullptr; }
    bool operator==(const WaitNodePtr& other) const noexcept { return node_ == other.node_; }

private:
    static void Recycle(WaitNode* node) noexcept;

    WaitNode* node_ = nullptr;
};

/// Resumes the node's coroutine unless the wait was already finished (cancelled, say).
inline void ResumeWait(const WaitNodePtr& node) {
    if (node->finished) {
        return;
    }
    node->finished = true;
    node->resumed = true;
    node->UnregisterAll();
    // The node may be released by the coroutine as it resumes; keep it for the call.
    WaitNodePtr keep = node;
    keep->handle.resume();
}

/// The coroutines waiting on one outcome (a completion source, a scene load). A waiter with a
/// node can be cancelled: it is then skipped, so it never resumes twice.
class WaiterList {
public:
    /// Adds a waiter; node is null for a wait that cannot be cancelled.
    void Add(std::coroutine_handle<> handle, WaitNodePtr node) {
        waiters_.push_back(Waiter{handle, std::move(node)});
    }
    /// Forgets the waiter of a cancelled wait.
    void Remove(const WaitNodePtr& node) {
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
        WaitNodePtr node;
    };
    std::vector<Waiter> waiters_;
};

}  // namespace detail
}  // namespace Engine
