// HeroHooks: the run hero's events one scroll listens to, dropped together.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "creatures/hero/BaseHero.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Quarn::Game {

/// The handlers one scroll asset added to the events of one hero. Hooking the same handler
/// again replaces it, so a scroll granted twice in a run (a re-grant after a removal, a resume
/// on top of a grant) still answers each event once. Clearing takes every handler away again;
/// a hero that has been destroyed since is skipped. The scroll asset outlives runs, so a reset
/// clears its hooks and the next run starts with none.
class HeroHooks {
public:
    HeroHooks() = default;
    HeroHooks(const HeroHooks&) = delete;
    HeroHooks& operator=(const HeroHooks&) = delete;
    ~HeroHooks() { Clear(); }

    template <class... Args, class Target, class Method>
    void Hook(BaseHero& hero, Engine::Event<Args...>& event, Target* target, Method method) {
        if (hero_.Get() != &hero) {
            Clear();
            hero_ = &hero;
        }
        event.Remove(target, method);
        event.Add(target, method);
        removers_.push_back([&event, target, method] { event.Remove(target, method); });
    }

    void Clear() {
        if (hero_.Get() != nullptr) {
            for (const auto& remove : removers_) {
                remove();
            }
        }
        removers_.clear();
        hero_ = nullptr;
    }

    /// The hero hooked now, or null.
    BaseHero* Hero() const { return hero_.Get(); }

private:
    Engine::Ref<BaseHero> hero_;
    std::vector<std::function<void()>> removers_;
};

}  // namespace Quarn::Game
