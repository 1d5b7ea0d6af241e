// StaminaSaleConfig: one of the stamina offers (advertisement, gems or free).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Quarn::Game {
class TableSource;
}

namespace Quarn::Store {

/// What one stamina offer grants, how often a day and for what: "AD", "FREE" or a currency's
/// save field name, priced per purchase of the day in turn.
struct StaminaSaleConfig {
    /// Its key in the save's daily purchase counters.
    std::string key;
    std::string itemName;
    std::int32_t itemAmount = 0;
    std::int32_t dailyPurchaseLimit = 0;
    std::string currencyType;
    std::vector<std::int32_t> price;

    /// The price of the day's purchase number count: a list shorter than the count keeps
    /// its last price; an empty list is free.
    std::int32_t PriceAt(std::int32_t count) const;

    static StaminaSaleConfig Load(const nlohmann::ordered_json& document,
                                  Game::TableSource& source);
};

}  // namespace Quarn::Store
