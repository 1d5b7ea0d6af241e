// ScrollManager: catalogue look-ups and the owned list.
#include "scrolls/ScrollManager.h"

#include "engine/core/Log.h"

namespace Quarn::Game {

const ScrollData* ScrollManager::GetScroll(std::string_view name) const {
    const ScrollData* found = container != nullptr ? container->GetByName(name) : nullptr;
    if (found == nullptr) {
        Engine::Log::Error("no scroll {}", name);
    }
    return found;
}

void ScrollManager::TriggerScroll(BaseGameScroll* scroll) {
    if (scroll == nullptr) {
        return;
    }
    for (ScrollActiveData& owned : m_scrollActiveDatas) {
        if (owned.Scroll == scroll) {
            if (owned.ActiveTimes < scroll->maxGetAmount) {
                ++owned.ActiveTimes;
            }
            return;
        }
    }
    m_scrollActiveDatas.push_back({scroll, 1});
}

}  // namespace Quarn::Game
