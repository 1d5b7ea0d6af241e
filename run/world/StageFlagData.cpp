// StageFlagData: spacing the random flags and drawing their distinct message indices.
#include "run/world/StageFlagData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Quarn::Game {

void StageFlagData::CreateRandomFlagData(std::int32_t maxMsgIdx, std::int32_t msgAmount,
                                         Engine::Random& random) {
    if (!isUseRandomFlag) {
        // Authored flags are copied as they are, and neither random nor the two message arguments
        // are used.
        processFlagData = settingFlagData;
        return;
    }
    processFlagData.clear();
    for (std::int32_t i = 0; i < totalFlagAmount; ++i) {
        std::vector<FlagMsgData> messages;
        // This test is also what lets the loop below end: with 3 indices and 4 wanted, it would
        // redraw forever.
        if (maxMsgIdx < msgAmount) {
            Engine::Log::Error("amount error when create flag data");
        } else {
            std::vector<std::int32_t> taken;
            while (static_cast<std::int32_t>(taken.size()) < msgAmount) {
                const std::int32_t index = random.Range(0, maxMsgIdx);
                if (std::find(taken.begin(), taken.end(), index) == taken.end()) {
                    taken.push_back(index);
                    messages.emplace_back(index);
                }
            }
        }
        // The position comes from i, so a flag without messages still holds its place: 5, 11, 17
        // and so on up to 35 with the default values.
        processFlagData.emplace_back(flagStartPos + flagInterval * static_cast<float>(i),
                                     std::move(messages));
    }
}

}  // namespace Quarn::Game
