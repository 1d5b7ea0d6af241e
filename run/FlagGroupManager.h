// FlagGroupManager: the component that runs one group of flag gates on the lane.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "run/buffs/BuffData.h"

namespace Quarn::Flag {

class FlagBuffItem;

/// Deals count random flag bonuses (fewer when the table has fewer distinct keys).
using FlagBuffDealer = std::function<std::vector<Game::BuffData>(int count)>;

/// A row of flags across the lane, each showing a random bonus. The first body that touches a
/// flag settles the group: that flag disappears, the others stay in sight but can no longer be
/// touched, and two seconds of real time later (a paused run does not hold it) OnHeroFarAway
/// sends the group back to its pool. Only the hero gets the touched flag's bonus.
class FlagGroupManager : public Engine::Component {
public:
    /// The group's flags, set by its template; a flag's groupIdx is its index here.
    std::vector<Engine::Ref<FlagBuffItem>> flags;
    /// Where the bonuses come from (set by the creator that made the group); unset, the item
    /// manager of gameManager deals them.
    FlagBuffDealer dealFlagBuffs;
    /// The run the group stands in, handed in by its creator; its item manager deals the
    /// bonuses when dealFlagBuffs is unset.
    Engine::Ref<Game::GameManager> gameManager;

    /// The settled group's time is up; the creator returns it to the pool.
    Engine::Event<> OnHeroFarAway;
    /// Raised by the run manager on restart; the creator returns the group to the pool.
    Engine::Event<> OnGameRestart;

    /// Deals fresh bonuses to as many flags as bonuses came, shows those flags with their
    /// volumes on and makes the group fresh again. Flags beyond the dealt bonuses keep their
    /// state.
    void Init();
    /// Settles the group at the flag of that index: it goes, the others' volumes go off, and
    /// the far-away countdown starts. A second call before the next Init changes nothing.
    void OnFlagTrigger(std::int32_t triggerFlagIdx);

    /// Whether a flag has been touched since the last Init.
    bool IsSettled() const { return settled_; }

    /// Real seconds between the touch and the group's return.
    static constexpr float kFarAwayDelay = 2.0f;

private:
    Engine::Task<void> RaiseFarAwayLater(std::uint64_t life);

    bool settled_ = false;
    // Each Init starts a new life, so a countdown of an earlier life that outlasted a restart
    // cannot return the group again once it is back in the world.
    std::uint64_t life_ = 0;
    Engine::Task<void> farAway_;
};

}  // namespace Quarn::Flag
