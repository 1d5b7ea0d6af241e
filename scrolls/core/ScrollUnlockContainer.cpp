// ScrollUnlockContainer: the rules that hold a scroll back from offers until the run is ready.
#include "scrolls/core/ScrollUnlockContainer.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "run/PlayerData.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game {

bool ScrollUnlockContainer::CheckUnlock(const BaseGameScroll* scroll, PlayerData* sheet) const {
    for (const UnlockData& rule : unlockedDatas) {
        if (rule.UnlockScroll.get() == scroll) {
            return CheckPreScrollPass(rule) && CheckValuePass(rule, sheet);
        }
    }
    return true;
}

bool ScrollUnlockContainer::CheckPreScrollPass(const UnlockData& data) const {
    if (ScrollManager::Instance() == nullptr || data.preScrollList.empty()) {
        return true;
    }
    for (const std::shared_ptr<BaseGameScroll>& needed : data.preScrollList) {
        if (!CheckScrollActive(needed.get())) {
            return false;
        }
    }
    return true;
}

bool ScrollUnlockContainer::CheckValuePass(const UnlockData& data, PlayerData* sheet) const {
    if (data.Ability.empty() || sheet == nullptr) {
        return true;
    }
    std::int32_t value = 0;
    try {
        value = sheet->GetIntValue(data.Ability);
    } catch (const std::invalid_argument& error) {
        // A rule naming no integer attribute is an authoring fault: hold the scroll back
        // rather than offer it on a condition nobody can check.
        Engine::Log::Error("[ScrollUnlock] {}", error.what());
        return false;
    }
    return data.IsExceed ? value > data.Limit : value <= data.Limit;
}

bool ScrollUnlockContainer::CheckScrollActive(const BaseGameScroll* scroll) {
    ScrollManager* manager = ScrollManager::Instance();
    if (manager == nullptr || scroll == nullptr) {
        return false;
    }
    for (const ScrollActiveData& owned : manager->ValidScrollList()) {
        if (const auto* chain = dynamic_cast<const BaseLevelScroll*>(owned.Scroll)) {
            if (chain->CheckActiveSubScroll(scroll)) {
                return true;
            }
        } else if (owned.Scroll == scroll) {
            return true;
        }
    }
    return false;
}

}  // namespace Quarn::Game
