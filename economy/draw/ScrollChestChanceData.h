// ScrollChestChanceData: the store's scroll chests, their draw tables, pity and prices.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Store {

/// One chest: a weighted table of results (a scroll rarity by name, an item name such as
/// "Currency_ScrollDust", or a scroll's own name), the pity thresholds that force an epic or a
/// legendary result, and the prices of one, ten and a hundred draws.
struct ScrollChestChanceData {
    struct ChestWeight {
        std::string type;
        std::int32_t amount = 1;
        std::int32_t weight = 0;
    };
    struct PriceInfo {
        std::string currency;
        std::int32_t price = 0;
        std::string alterCurrency;  // spent when the main currency is short
        std::int32_t alterPrice = 0;
    };

    std::string chestKey;
    std::int32_t guaranteeEpic = 0;       // 0 or less: no epic pity
    std::int32_t guaranteeLegendary = 0;  // 0 or less: no legendary pity
    std::vector<ChestWeight> weights;
    PriceInfo price1;
    PriceInfo price10;
    PriceInfo price100;

    /// The sum of the table's weights (a negative weight counts as 0).
    std::int64_t TotalWeight() const;
};

/// The chests in the order of the store's chest cells, indexed by key (the first chest of a
/// key wins). Read-only after loading.
class ScrollChestCatalogue {
public:
    std::vector<ScrollChestChanceData> chests;

    /// The chest of the key, or null.
    const ScrollChestChanceData* Find(std::string_view key) const;

    /// Reads the chests from their file's document ("chests": rows), noting what it skips.
    static ScrollChestCatalogue Load(const nlohmann::ordered_json& document,
                                     Game::TableSource& source);

    /// The catalogue the lobby's chest cells draw from, once loaded (null before).
    static const ScrollChestCatalogue* Current();
    static void SetCurrent(std::shared_ptr<const ScrollChestCatalogue> catalogue);
};

}  // namespace Quarn::Store
