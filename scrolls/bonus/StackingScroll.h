// StackingScroll: the base of the scrolls whose effect builds up from the run's events.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "run/RunForward.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/bonus/ScrollHooks.h"

namespace Quarn::Game {

/// A scroll that hooks into the run's events (boss deaths, kills, new areas) and builds a
/// bonus from them. The base holds what every such scroll does alike: its hooks, let go at a
/// removal and a reset; its stacks, each set back to where it starts at a reset; and, for the
/// stacks the in-run record keeps, the save and the restore (read each number by its value,
/// hold it between its start and its cap, then give the effect again). A scroll keeps only
/// what differs: the events it listens to, its own fields, and how a restored stack acts.
///
/// A scroll with no saved stack is restored as the base scroll is, one grant per activation.
class StackingScroll : public BaseGameScroll {
public:
    explicit StackingScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}

    /// Hooks into the run's events (through Listen); nothing outside a run.
    void OnTrigger() final;
    /// Lets go of every hook.
    void Remove(int activeTimes) final;
    /// Lets go of every hook and sets every stack back to its start.
    void ResetValue() final;
    /// The saved stacks' numbers, in the order they were declared.
    ScrollExtraData GetSaveData() final;
    /// Grants once, then restores the saved stacks within their caps and gives their effect
    /// again (Restored); a damaged record leaves them at their start, with a console error.
    void LoadRecover(int activeTimes, const ScrollExtraData& args) final;

protected:
    /// Puts the scroll's handlers into run's events (through hooks_).
    virtual void Listen(GameManager& run) = 0;
    /// Gives the effect of the saved stacks just restored.
    virtual void Restored() {}

    /// Declares a stack that a reset sets back to start and the record does not keep.
    void Stack(float& value, float start);
    /// Declares a stack that the record keeps: a restore holds it between start and cap()
    /// (no cap: only its start below it).
    void SavedStack(float& value, float start, std::function<float()> cap = {});

    ScrollHooks hooks_;

private:
    struct Tracked {
        float* value;
        float start;
        bool saved;
        std::function<float()> cap;
    };
    std::vector<Tracked> stacks_;
};

}  // namespace Quarn::Game
