// StaminaSaleConfig: one of the stamina offers (advertisement, gems or free).
#include "economy/store/StaminaSaleConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "framework/tables/RowReader.h"

namespace Quarn::Store {

// Prices and loads one stamina offer: Load fills the fields from a JSON row, and PriceAt later
// picks from the price list they hold.
std::int32_t StaminaSaleConfig::PriceAt(std::int32_t count) const {
    if (price.empty()) {
        return 0;
    }
    // The empty check above keeps last at 0 or more, so the clamp range is valid. With prices {10,
    // 20, 30}, count 0 gives 10, count 5 gives 30 and a negative count gives 10.
    const auto last = static_cast<std::int32_t>(price.size()) - 1;
    return price[static_cast<std::size_t>(std::clamp(count, 0, last))];
}

StaminaSaleConfig StaminaSaleConfig::Load(const nlohmann::ordered_json& document,
                                          Game::TableSource& source) {
    StaminaSaleConfig offer;
    Game::RowReader row(document, "", source);
    row.Read("key", offer.key)
        .Read("itemName", offer.itemName)
        .Read("itemAmount", offer.itemAmount)
        .Read("dailyPurchaseLimit", offer.dailyPurchaseLimit)
        .Read("currencyType", offer.currencyType)
        .Read("price", offer.price);
    return offer;
}

}  // namespace Quarn::Store
