// ScrollSlotsConfig: the scroll book's slots, in slot order.
#pragma once

#include <vector>

#include "framework/vocab/ScrollType.h"

namespace Quarn::Game {

/// One book slot: the kind it accepts (0 to 4) and how long its timed unlock takes.
struct ScrollSlotSetting {
    ScrollType slotType = ScrollType::Normal;
    int unlockSeconds = 0;
};

/// The data asset of the scroll-book slots, one setting per slot in slot order.
struct ScrollSlotsConfig {
    std::vector<ScrollSlotSetting> m_slotSettings;
    /// Gems per minute of unlock time, for unlocking a slot at once.
    float unlockGemPricePerMinute = 0.5f;
};

}  // namespace Quarn::Game
