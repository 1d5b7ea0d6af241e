// Engine::Event<Args...>: a multicast callback list with (target, method) handler identity.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Trackable.h"

namespace Engine {

/// Identifies a handler added as a plain callable, for removing it later; 0 is "none".
using EventToken = std::uint64_t;

/// A multicast event. Handlers are either (target, member function) pairs or plain callables.
/// A pair is identified by its target and method, so `Remove(this, &Me::OnHit)` removes what
/// `Add(this, &Me::OnHit)` added; when the same pair was added several times, the last one
/// added goes first. A callable is identified by the token `Add` returned.
///
/// Invoke runs over a snapshot of the handler list taken when it starts: handlers added or
/// removed by a handler take effect from the next Invoke (a handler removed during a dispatch
/// that has not run yet still runs in it). Invoke may be re-entered from a handler, and a
/// handler may destroy the event itself. A target that derives from Trackable (components,
/// scene objects) is held weakly: once destroyed it is skipped, never called.
///
/// Costs: Add is amortised O(1); Remove finds its handler (a pair by a scan from the back, a
/// token by binary search) and marks it removed without moving the others; Invoke does not
/// allocate. Removed handlers and those of destroyed targets are swept out after a dispatch
/// that met them, before the list would grow, and when removed ones make up half of it, so
/// the list stays as small as the live handlers however many targets come and go. The
/// snapshot costs nothing until a handler changes the list during a dispatch: then the first
/// change copies the wanted handlers once, and the running dispatch keeps walking the old list.
/// Main thread only.
template <class... Args>
class Event {
public:
    Event() = default;
    ~Event() { Release(); }
    /// A copy holds the same handlers (and tokens) as the original, independently of it.
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    Event(Event&& other) noexcept : state_(std::move(other.state_)), nextSeq_(other.nextSeq_) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Release();
            state_ = std::move(other.state_);
            nextSeq_ = other.nextSeq_;
        }
        return *this;
    }

    /// Adds target->method as a handler. The method may take its arguments by value or by
    /// reference and may return anything (the result is dropped).
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Add(Target* target, Method method) {
        Handler handler = MakeKeyed(target, method);
        handler.call = [target, method](Args... args) {
            std::invoke(method, target, static_cast<Args&&>(args)...);
        };
        if constexpr (std::is_base_of_v<Trackable, Target>) {
            handler.life = static_cast<const Trackable*>(target)->Life();
        }
        Append(std::move(handler));
    }

    /// Removes the last added (target, method) pair equal to this one; false when none matched.
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool Remove(Target* target, Method method) {
        if (const Handler* found = FindKeyed(MakeKeyed(target, method))) {
            MarkRemoved(found->seq);
            return true;
        }
        return false;
    }

    /// Whether the (target, method) pair is currently a handler.
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool Contains(Target* target, Method method) const {
        return FindKeyed(MakeKeyed(target, method)) != nullptr;
    }

    /// Adds a callable; keep the token to remove it.
    EventToken Add(std::function<void(Args...)> callback) {
        Handler handler;
        handler.seq = ++nextSeq_;
        handler.call = std::move(callback);
        const EventToken token = handler.seq;
        Append(std::move(handler));
        return token;
    }

    /// Removes the callable with this token; false when it is not (or no longer) a handler.
    bool Remove(EventToken token) {
        if (token == 0 || !state_) {
            return false;
        }
        const Handler* found = state_->Find(token);
        if (found == nullptr || found->keyed || found->removed) {
            return false;
        }
        MarkRemoved(token);
        return true;
    }

    /// Calls every handler of the current list in the order they were added.
    void Invoke(Args... args) const {
        // A handler may destroy this event or replace its list: from here on only the list is
        // used, which the event keeps alive until the last dispatch over it ends (see Release).
        State* const state = state_.get();
        if (state == nullptr) {
            return;
        }
        const size_t count = state->items.size();
        bool sweep = false;
        {
            const DispatchScope scope(*state);
            bool stale = false;
            for (size_t i = 0; i < count; ++i) {
                const Handler& handler = state->items[i];
                if (!handler.Wanted()) {
                    stale = true;
                    continue;
                }
                handler.call(args...);
            }
            // Still the event's list once this dispatch ends: it outlives the scope.
            sweep = stale && state->invoking == 1 && state->owned;
        }
        if (sweep) {
            state->Sweep();
        }
    }
    /// Same as Invoke.
    void operator()(Args... args) const { Invoke(args...); }

    /// Removes every handler.
    void Clear() {
        if (!state_) {
            return;
        }
        if (state_->invoking > 0) {
            Release();
            return;
        }
        // The handlers die after the list is empty: one that unsubscribes from its destructor
        // then finds a consistent list.
        std::vector<Handler> doomed;
        doomed.swap(state_->items);
        state_->removed = 0;
    }
    /// How many handlers are registered; those of destroyed targets count until swept out (by
    /// the next Invoke, or before the list grows).
    size_t Count() const { return state_ ? state_->items.size() - state_->removed : 0; }
    /// Whether there is no handler.
    bool Empty() const { return Count() == 0; }

private:
    using MethodKey = std::array<unsigned char, 16>;

    // Below this many entries a full list grows without a sweep: too small to be worth it.
    static constexpr size_t kSweepFloor = 16;

    struct Handler {
        const void* target = nullptr;
        MethodKey method{};
        std::uint64_t seq = 0;  // order of adding; a callable's token
        bool keyed = false;
        bool removed = false;
        std::shared_ptr<LifeFlag> life;
        std::function<void(Args...)> call;

        bool Wanted() const { return !removed && (!life || life->alive); }
    };

    // The list with its bookkeeping. It lives on the heap so that a dispatch can keep it alive
    // while its handlers change or destroy the event; it is never changed while a dispatch
    // walks it (invoking > 0): changes then go to a copy.
    struct State {
        std::vector<Handler> items;  // ascending seq
        size_t removed = 0;          // entries marked removed, not yet swept
        int invoking = 0;            // dispatches walking items now
        bool owned = true;           // still the event's list
        // Set when the event lets the list go while dispatches walk it: the last of them
        // releases it. A dispatch holds no share of its own, so it costs no reference count.
        std::shared_ptr<State> self;

        Handler* Find(std::uint64_t seq) {
            auto it = std::lower_bound(
                items.begin(), items.end(), seq,
                [](const Handler& h, std::uint64_t value) { return h.seq < value; });
            return it != items.end() && it->seq == seq ? &*it : nullptr;
        }
        void Sweep() {
            std::erase_if(items, [](const Handler& h) { return !h.Wanted(); });
            removed = 0;
        }
    };

    struct DispatchScope {
        explicit DispatchScope(State& s) : state(s) { ++state.invoking; }
        ~DispatchScope() {
            if (--state.invoking == 0 && state.self) {
                const std::shared_ptr<State> doomed = std::move(state.self);
            }
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
        State& state;
    };

    template <class Target, class Method>
    static Handler MakeKeyed(Target* target, Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodKey), "member pointer larger than expected");
        Handler handler;
        handler.keyed = true;
        handler.target = static_cast<const void*>(target);
        std::memcpy(handler.method.data(), &method, sizeof(Method));
        return handler;
    }

    const Handler* FindKeyed(const Handler& key) const {
        if (!state_) {
            return nullptr;
        }
        const std::vector<Handler>& items = state_->items;
        for (size_t i = items.size(); i-- > 0;) {
            const Handler& h = items[i];
            if (h.keyed && !h.removed && h.target == key.target && h.method == key.method) {
                return &h;
            }
        }
        return nullptr;
    }

    // The list to change: the event's own, or a copy of its wanted handlers when a dispatch is
    // walking it (that dispatch goes on over the old one).
    State& Writable() {
        if (!state_) {
            state_ = std::make_shared<State>();
        } else if (state_->invoking > 0) {
            auto next = std::make_shared<State>();
            next->items.reserve(state_->items.size() + 1);
            for (const Handler& h : state_->items) {
                if (h.Wanted()) {
                    next->items.push_back(h);
                }
            }
            LetGo();
            state_ = std::move(next);
        }
        return *state_;
    }

    void Append(Handler&& handler) {
        if (handler.keyed) {
            handler.seq = ++nextSeq_;
        }
        State& state = Writable();
        if (state.items.size() == state.items.capacity() && state.items.size() >= kSweepFloor) {
            state.Sweep();  // reclaim dead entries before paying for a bigger list
        }
        state.items.push_back(std::move(handler));
    }

    void MarkRemoved(std::uint64_t seq) {
        State& state = Writable();
        // A copy made for a running dispatch leaves out dead targets: then it is gone already.
        Handler* entry = state.Find(seq);
        if (entry == nullptr) {
            return;
        }
        // What it captured goes now, not at the next sweep, but only once the list is
        // consistent again: its destructor may change this event.
        const std::function<void(Args...)> doomed = std::move(entry->call);
        entry->call = nullptr;
        entry->removed = true;
        entry->life.reset();
        if (++state.removed * 2 > state.items.size()) {
            state.Sweep();
        }
    }

    void CopyFrom(const Event& other) {
        nextSeq_ = other.nextSeq_;
        if (other.state_) {
            state_ = std::make_shared<State>();
            for (const Handler& h : other.state_->items) {
                if (h.Wanted()) {
                    state_->items.push_back(h);
                }
            }
        }
    }

    void Release() {
        if (state_) {
            LetGo();
            state_.reset();
        }
    }

    // The event stops owning its list; a dispatch walking it keeps it until it ends.
    void LetGo() {
        state_->owned = false;
        if (state_->invoking > 0) {
            State& walked = *state_;
            walked.self = std::move(state_);
        }
    }

    std::shared_ptr<State> state_;
    std::uint64_t nextSeq_ = 0;
};

}  // namespace Engine
