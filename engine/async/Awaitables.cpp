/*
 * Suspends coroutines until a time, a frame step or a condition in the current World, and joins
 * lists of tasks. The free functions build a WaitAwaiter; await_ready decides whether to suspend
 * at all, await_suspend queues a node holding the coroutine handle with the World's scheduler, and
 * await_resume reads the outcome. Cancellation and a condition's exception come back through that
 * node. A wait that ends in await_ready has no node and notes cancellation in the awaiter itself.
 */
#include "engine/async/Awaitables.h"

#include "engine/async/WaitEnd.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

World& RunningWorld() {
    World* world = World::Current();
    if (world == nullptr) {
        throw std::logic_error("a frame wait was awaited without a World");
    }
    return *world;
}

}  // namespace

namespace detail {

void WatchWait(const WaitNodePtr& node, const CancellationToken& token) {
    if (!token.CanBeCancelled()) {
        return;
    }
    if (World* world = World::Current()) {
        world->GetScheduler().Watch(node, token);
        return;
    }
    // No frame loop to hand the resumption to: resume inside Cancel.
    WaitNode* watched = node.get();  // its registration goes with its last handle
    node->FreeRegistration() = token.Register([watched] {
        // The resumed coroutine may drop its own handle to the node, so this one keeps the node
        // valid until the callback returns.
        const WaitNodePtr locked(watched);
        if (locked->MarkCancelled()) {
            locked->resumed = true;
            locked->handle.resume();
        }
    });
}

}  // namespace detail

WaitAwaiter::WaitAwaiter(Kind kind, float seconds, TimeMode mode, std::function<bool()> predicate,
                         CancellationToken token)
    : kind_(kind),
      seconds_(seconds),
      mode_(mode),
      predicate_(std::move(predicate)),
      token_(std::move(token)) {}

WaitAwaiter& WaitAwaiter::WithCancellation(CancellationToken token) & {
    // The first cancellable token fills token_, the next one alsoToken_: Delay(1.0f,
    // a).WithCancellation(b) watches both, while b takes the first place when a cannot be
    // cancelled.
    if (token.CanBeCancelled() && token != token_) {
        (token_.CanBeCancelled() ? alsoToken_ : token_) = std::move(token);
    }
    return *this;
}

WaitAwaiter&& WaitAwaiter::WithCancellation(CancellationToken token) && {
    // The named parameter and *this are lvalues here, so this calls the & overload and not itself.
    return std::move(WithCancellation(std::move(token)));
}

bool WaitAwaiter::await_ready() {
    // Checked before the condition, so a cancelled token wins even when the condition already
    // holds.
    if (token_.IsCancelled() || alsoToken_.IsCancelled()) {
        cancelledEarly_ = true;
        return true;
    }
    World* world = World::Current();
    if (world == nullptr || world->GetScheduler().IsShuttingDown()) {
        cancelledEarly_ = true;
        return true;
    }
    if (kind_ == Kind::Condition) {
        return predicate_();
    }
    return false;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> handle) {
    World& world = RunningWorld();
    Scheduler& scheduler = world.GetScheduler();
    const Time& time = world.GetTime();
    node_ = detail::WaitNodePtr::Make();
    node_->handle = handle;
    switch (kind_) {
        case Kind::Delay: {
            // The duration becomes a deadline on the clock mode_ selects: with time.time at 12.5,
            // a scaled delay of 2 seconds ends at 14.5.
            const double now = mode_ == TimeMode::Scaled ? time.time : time.unscaledTime;
            scheduler.AddDelay(now + static_cast<double>(seconds_), mode_, node_);
            break;
        }
        case Kind::NextFrame:
            scheduler.AddNextFrame(time.frameCount, node_);
            break;
        case Kind::EndOfFrame:
            scheduler.AddEndOfFrame(node_);
            break;
        case Kind::Condition:
            // Moving the predicate out makes a suspended Condition wait single-use: a second
            // await_ready would call a moved-from function.
            node_->predicate = std::move(predicate_);
            scheduler.AddCondition(node_);
            break;
    }
    // Most waits observe one token at most (their owner's): the other is passed over here.
    if (token_.CanBeCancelled()) {
        scheduler.Watch(node_, token_);
    }
    if (alsoToken_.CanBeCancelled()) {
        scheduler.Watch(node_, alsoToken_);
    }
}

WaitAwaiter& WaitAwaiter::Quietly() & {
    quiet_ = true;
    return *this;
}

WaitAwaiter&& WaitAwaiter::Quietly() && {
    return std::move(Quietly());
}

bool WaitAwaiter::await_resume() {
    if (!Cancelled()) {
        return true;
    }
    if (!quiet_) {
        throw OperationCancelled();
    }
    return false;
}

bool WaitAwaiter::Cancelled() {
    if (cancelledEarly_) {
        return true;
    }
    if (node_) {
        // Taking the node out of the awaiter frees it on every path, the rethrow included.
        // Cancellation is tested before the error, so it wins when both are set.
        detail::WaitNodePtr node = std::move(node_);
        detail::ReleaseRegistrations(*node);
        if (node->cancelled) {
            return true;
        }
        if (node->error) {
            std::rethrow_exception(node->error);
        }
    }
    return false;
}

WaitAwaiter Delay(float seconds, TimeMode mode, CancellationToken token) {
    return WaitAwaiter(WaitAwaiter::Kind::Delay, seconds, mode, nullptr, std::move(token));
}

WaitAwaiter Delay(float seconds, CancellationToken token) {
    return Delay(seconds, TimeMode::Scaled, std::move(token));
}

WaitAwaiter NextFrame(CancellationToken token) {
    return WaitAwaiter(WaitAwaiter::Kind::NextFrame, 0.0f, TimeMode::Scaled, nullptr,
                       std::move(token));
}

WaitAwaiter EndOfFrame(CancellationToken token) {
    return WaitAwaiter(WaitAwaiter::Kind::EndOfFrame, 0.0f, TimeMode::Scaled, nullptr,
                       std::move(token));
}

WaitAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return WaitAwaiter(WaitAwaiter::Kind::Condition, 0.0f, TimeMode::Scaled, std::move(condition),
                       std::move(token));
}

WaitAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token) {
    // A condition that is already false ends the wait in await_ready, without suspending.
    return WaitUntil([condition = std::move(condition)] { return !condition(); }, std::move(token));
}

namespace detail {

Task<void> WhenAllVoid(std::vector<Task<void>> tasks) {
    std::exception_ptr firstError;
    for (Task<void>& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            // Tasks are awaited in list order, so the lowest index wins, not the earliest failure:
            // if task 2 fails before task 1 does, task 1's exception is still the one kept. Later
            // ones are dropped.
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

}  // namespace detail
}  // namespace Engine
