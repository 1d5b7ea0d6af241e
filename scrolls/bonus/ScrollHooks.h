// ScrollHooks: the run's events and formula hooks one scroll asset has put itself into.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "framework/events/SubscriptionList.h"

namespace Quarn::Game {

/// The handlers one scroll asset added to events of the run's objects (the hero, the run
/// manager, the timed-buff manager), taken away together. The asset outlives every run, so
/// whatever it hooked into one run must be let go before the next: a reset or the asset's end
/// clears them, and an owner destroyed since is skipped. Hooking the same handler into the same
/// event again replaces it, so a scroll granted twice still answers each event once.
class ScrollHooks {
public:
    ScrollHooks() = default;
    ScrollHooks(const ScrollHooks&) = delete;
    ScrollHooks& operator=(const ScrollHooks&) = delete;
    ~ScrollHooks() { Clear(); }

    /// Adds target->method to event, which belongs to owner.
    template <class... Args, class Target, class Method>
    void Hook(const Engine::Trackable& owner, Engine::Event<Args...>& event, Target* target,
              Method method) {
        const bool known = event.Contains(target, method);
        event.Remove(target, method);
        event.Add(target, method);
        if (known) {
            return;
        }
        Engine::Ref<const Engine::Trackable> life(&owner);
        removers_.push_back([life, &event, target, method] {
            if (life) {
                event.Remove(target, method);
            }
        });
    }

    /// Keeps a bus subscription until Clear.
    void Keep(Event::Subscription subscription) { bus_.Add(std::move(subscription)); }

    /// Takes every handler away again.
    void Clear() {
        for (const auto& remove : removers_) {
            remove();
        }
        removers_.clear();
        bus_.Clear();
    }

    bool Empty() const { return removers_.empty() && bus_.Empty(); }

private:
    std::vector<std::function<void()>> removers_;
    Event::SubscriptionList bus_;
};

}  // namespace Quarn::Game
