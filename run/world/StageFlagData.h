// StageFlagData: the flag gates of a base area, authored or drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "run/world/AreaPlacementData.h"

namespace Quarn::Game {

/// The flag gates of a base area: either the authored flags, or a row of evenly spaced flags
/// whose message indices are drawn anew at every generation.
struct StageFlagData {
    bool isUseRandomFlag = true;
    float flagStartPos = 5.0f;
    float flagInterval = 6.0f;
    std::int32_t totalFlagAmount = 6;
    std::vector<FlagData> settingFlagData;
    std::vector<FlagData> processFlagData;

    /// Rebuilds processFlagData: the authored flags, or totalFlagAmount flags from flagStartPos
    /// every flagInterval, each with msgAmount distinct indices below maxMsgIdx. When fewer
    /// indices exist than asked for, "amount error when create flag data" is logged and the
    /// flag has no messages.
    void CreateRandomFlagData(std::int32_t maxMsgIdx, std::int32_t msgAmount,
                              Engine::Random& random);
};

}  // namespace Quarn::Game
