// What the hero of the live run owns of the scroll catalogue.
#pragma once

#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Testing {

/// Whether the live run's scroll manager holds the catalogue entry's scroll among the hero's
/// scrolls (false without a run).
inline bool HeroOwnsScroll(const Game::ScrollData& entry) {
    if (!Game::ScrollManager::IsExist()) {
        return false;
    }
    for (const auto& scroll : Game::ScrollManager::Instance()->ValidScrollList()) {
        if (scroll.Scroll == entry.Config.get()) {
            return true;
        }
    }
    return false;
}

}  // namespace Quarn::Testing
