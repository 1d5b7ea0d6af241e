// BaseLevelScroll: the scroll class of a weapon's level chain.
#pragma once

#include <memory>
#include <vector>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// A weapon's level chain: one scroll whose grants raise a level instead of stacking; each
/// grant triggers the next of its level assets. Screens test for it to show a scroll's count
/// as a level.
///
/// A chain taken away during a run (a devil's deal) drops back to level 0 and may be granted
/// again, but the effects of the levels it already applied stay in force for the rest of the
/// run; climbing back through those levels therefore applies nothing a second time (no stat
/// twice, no second upgrade skill), and only levels beyond the highest one applied this run
/// add their effects. That mark is cleared with the rest of the run state by ResetValue.
class BaseLevelScroll : public BaseGameScroll {
public:
    using BaseGameScroll::BaseGameScroll;

    /// The level assets; entry 0 is level 1.
    std::vector<std::shared_ptr<BaseGameScroll>> levelScrolls;
    /// Levels reached in this run.
    int curLevel = 0;
    /// Levels the chain can reach.
    int maxLevel = 7;

    /// Triggers the next level, when there is one.
    void OnTrigger() override;
    /// Back to level 0; the levels' effects stay.
    void Remove(int activeTimes) override;
    /// Level 0, and every level asset's run state cleared.
    void ResetValue() override;
    /// Triggers the chain activeTimes times.
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    /// Whether scroll is one of the levels reached in this run (the chain itself is not).
    virtual bool CheckActiveSubScroll(const BaseGameScroll* scroll) const;

    /// The highest level whose effects were applied in this run.
    int AppliedLevel() const { return appliedLevel_; }

    void ReadOwnFields(RowReader& row) override;

private:
    int appliedLevel_ = 0;
};

}  // namespace Quarn::Game
