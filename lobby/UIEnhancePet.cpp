// UIEnhancePet: the lobby's pet screen; for now its pet draw's rarity roll.
#include "lobby/UIEnhancePet.h"

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/tables/GachaLevelConfigs.h"

namespace Quarn::Lobby {

Common::ItemRarity UIEnhancePet::RollRarity(const Game::GachaLevelData& gachaLevelData,
                                            Engine::Random& random) {
    const int total = gachaLevelData.totalWeight;
    const int r = total > 0 ? random.Range(0, total) : 0;
    const std::vector<std::int32_t>& sums = gachaLevelData.prefixSums;
    const auto found = std::lower_bound(sums.begin(), sums.end(), r + 1);
    const auto index = static_cast<std::size_t>(found - sums.begin());
    if (found == sums.end()) {
        // No weights give Normal by design; a stored total beyond the sums is a damaged row,
        // whose roll must not land on a slot the sums do not weigh.
        if (!sums.empty()) {
            Engine::Log::Error("RollRarity: the level row's total {} exceeds its sums ({})", total,
                               sums.back());
        }
        return Common::ItemRarity::Normal;
    }
    return index < kRarityByIndex.size() ? kRarityByIndex[index] : Common::ItemRarity::Normal;
}

Common::ItemRarity UIEnhancePet::RollRarity(const Game::GachaLevelData& gachaLevelData) {
    return RollRarity(gachaLevelData, DrawRandom());
}

Engine::Random& UIEnhancePet::DrawRandom() {
    static Engine::Random random{std::random_device{}()};
    return random;
}

}  // namespace Quarn::Lobby
