// BaseLevelScroll: the scroll class of a weapon's level chain.
#include "scrolls/BaseLevelScroll.h"

#include <algorithm>

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Climbs a weapon's level chain one grant at a time and applies each level's effect once between
// resets. OnTrigger raises curLevel but triggers the level asset only when that passes
// appliedLevel_, and Remove lowers curLevel alone. Three grants, a Remove and four more grants
// therefore trigger levels 1, 2 and 3, then only level 4.
void BaseLevelScroll::OnTrigger() {
    if (curLevel >= maxLevel || curLevel >= static_cast<int>(levelScrolls.size())) {
        return;
    }
    BaseGameScroll* level = levelScrolls[static_cast<std::size_t>(curLevel)].get();
    ++curLevel;
    if (curLevel > appliedLevel_) {
        appliedLevel_ = curLevel;
        if (level != nullptr) {
            // The level asset has its own run reference, which must be set before its effect looks
            // for the run's sheet.
            level->gameManager = gameManager;
            level->Trigger();
        }
    }
}

void BaseLevelScroll::Remove(int /*activeTimes*/) {
    curLevel = 0;
}

void BaseLevelScroll::ResetValue() {
    curLevel = 0;
    appliedLevel_ = 0;
    for (const std::shared_ptr<BaseGameScroll>& level : levelScrolls) {
        if (level) {
            level->ResetValue();
        }
    }
}

void BaseLevelScroll::LoadRecover(int activeTimes, const ScrollExtraData& /*args*/) {
    // Effects are applied again only if ResetValue cleared appliedLevel_ beforehand.
    for (int i = 0; i < activeTimes; ++i) {
        Trigger();
    }
}

bool BaseLevelScroll::CheckActiveSubScroll(const BaseGameScroll* scroll) const {
    if (scroll == nullptr) {
        return false;
    }
    int reached = std::min(curLevel, static_cast<int>(levelScrolls.size()));
    for (int i = 0; i < reached; ++i) {
        if (levelScrolls[static_cast<std::size_t>(i)].get() == scroll) {
            return true;
        }
    }
    return false;
}

void BaseLevelScroll::ReadOwnFields(RowReader& row) {
    row.Read("maxLevel", maxLevel);
}

}  // namespace Quarn::Game
