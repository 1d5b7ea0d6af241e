// BaseLevelScroll: the scroll class of a weapon's level chain.
#pragma once

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// A weapon's level chain: one scroll whose grants raise a level instead of stacking. Screens
/// test for it to show a scroll's count as a level.
class BaseLevelScroll : public BaseGameScroll {
public:
    using BaseGameScroll::BaseGameScroll;

    // First version: only what the run interface reads so far.
    int curLevel = 0;  // level reached in this run
    int maxLevel = 5;  // highest level of the chain
};

}  // namespace Quarn::Game
