// GachaLevelConfigs: the pet draw's levels with their rarity weights.
#include "framework/tables/GachaLevelConfigs.h"

#include <limits>

#include "engine/core/Random.h"
#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Turns a level's weights into running sums and draws rarity slots from them. Load fills the rows
// and calls BuildCache only for a row that gave no usable total; DrawSlot then works from
// prefixSums and totalWeight alone and never looks at the weights.
void GachaLevelData::BuildCache() {
    prefixSums.clear();
    totalWeight = 0;
    // 64 bits wide so that adding one more 32-bit weight can't overflow before the limit is
    // checked.
    std::int64_t running = 0;
    for (std::int32_t w : weight) {
        if (w <= 0) {
            break;
        }
        running += w;
        if (running > std::numeric_limits<std::int32_t>::max()) {
            break;  // a total past 32 bits cannot be drawn from; keep the sums that fit
        }
        prefixSums.push_back(static_cast<std::int32_t>(running));
    }
    totalWeight = prefixSums.empty() ? 0 : prefixSums.back();
}

std::optional<int> GachaLevelData::DrawSlot(Engine::Random& random) const {
    if (totalWeight <= 0) {
        return std::nullopt;
    }
    int r = random.Range(0, totalWeight);
    for (std::size_t slot = 0; slot < prefixSums.size(); ++slot) {
        // Weights 50, 30, 20 give sums 50, 80, 100: r = 49 picks slot 0, r = 50 picks slot 1, the
        // first sum to reach 51.
        if (prefixSums[slot] >= r + 1) {
            return static_cast<int>(slot);
        }
    }
    return std::nullopt;
}

GachaLevelConfigs GachaLevelConfigs::Load(const nlohmann::ordered_json& document,
                                          TableSource& source) {
    GachaLevelConfigs table;
    RowReader root(document, "", source);
    root.ReadRows("items", [&table](RowReader& row) {
        constexpr std::int32_t kAbsent = std::numeric_limits<std::int32_t>::min();
        GachaLevelData item;
        // The marker tells a row without a total from one authored as 0, since Read leaves the
        // field alone when the member is missing, null or unusable.
        item.totalWeight = kAbsent;
        row.Read("nextLvExp", item.nextLvExp)
            .Read("weight", item.weight)
            .Read("totalWeight", item.totalWeight)
            .Read("prefixSums", item.prefixSums);
        if (item.totalWeight == kAbsent) {
            item.BuildCache();
        }
        table.items.push_back(std::move(item));
    });
    return table;
}

}  // namespace Quarn::Game
