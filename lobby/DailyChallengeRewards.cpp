// DailyChallengeRewards: the reward items of one daily-challenge level.
#include "lobby/DailyChallengeRewards.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/tables/SubChallengeConfigs.h"

namespace Quarn::Game {

std::optional<DailyChallengeRewards::ItemList> DailyChallengeRewards::Get(
    const Table& table, std::string_view challengeId, int level) {
    const auto found = table.find(challengeId);
    if (found == table.end()) {
        Engine::Log::Error("ChallengePanel.SetupUI: Invalid challengeId {}", challengeId);
        return std::nullopt;
    }
    Engine::Log::Info("GetDailyChallengeReward: {} {}", challengeId, level);
    const std::vector<ChallengeData>& rows = found->second;
    // The level comes off the bus; an index outside the table must not be read.
    if (level < 1 || static_cast<std::size_t>(level) > rows.size()) {
        Engine::Log::Error("GetDailyChallengeReward: {} has no level {} (levels 1 to {})",
                           challengeId, level, rows.size());
        return std::nullopt;
    }
    ItemList items;
    for (const StringIntPair& pair : rows[static_cast<std::size_t>(level - 1)].Rewards) {
        items.push_back(
            std::make_shared<Common::QuarnItem>(pair.Key, Framework::Decimal(pair.Value)));
    }
    return items;
}

}  // namespace Quarn::Game
