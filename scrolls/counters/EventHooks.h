// EventHooks: the run's events one scroll asset listens to, dropped together.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Trackable.h"

namespace Quarn::Game {

/// The handlers one scroll asset added to events of the run's objects (the run manager, its
/// scroll manager, its hero). Each hook remembers the life of the object that owns the event,
/// so clearing skips events whose owner has been destroyed since. Hooking the same handler
/// again replaces it, so a scroll granted twice or resumed on top of a grant answers each event
/// once. The asset outlives runs: a removal or reset clears its hooks.
class EventHooks {
public:
    EventHooks() = default;
    EventHooks(const EventHooks&) = delete;
    EventHooks& operator=(const EventHooks&) = delete;
    ~EventHooks() { Clear(); }

    template <class... Args, class Target, class Method>
    void Hook(const Engine::Trackable& owner, Engine::Event<Args...>& event, Target* target,
              Method method) {
        event.Remove(target, method);
        event.Add(target, method);
        entries_.push_back(
            {owner.Life(), [&event, target, method] { event.Remove(target, method); }});
    }

    /// Takes every handler away from the events whose owners still live.
    void Clear() {
        std::vector<Entry> entries = std::move(entries_);
        entries_.clear();
        for (const Entry& entry : entries) {
            if (entry.life && entry.life->alive) {
                entry.remove();
            }
        }
    }

    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::shared_ptr<Engine::LifeFlag> life;
        std::function<void()> remove;
    };
    std::vector<Entry> entries_;
};

}  // namespace Quarn::Game
