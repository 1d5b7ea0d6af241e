// BlackMarketConfig: one black market and its offers, with the keys of their daily state.
#include "economy/store/BlackMarketConfig.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "framework/tables/RowReader.h"

namespace Quarn::Lobby {

namespace {

// Compares the name with the text of each value from 0 to Immortal. This needs the values to be
// contiguous and Immortal to be the last: a type added after it would not be found. The match is
// exact, including case.
std::optional<Game::ScrollType> ParseScrollType(std::string_view name) {
    for (int value = 0; value <= static_cast<int>(Game::ScrollType::Immortal); ++value) {
        const auto type = static_cast<Game::ScrollType>(value);
        if (Game::ToString(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace

// Joins market, item or scroll, currency and price: Night, Gem, Gold and 50 give
// Night_Gem_Gold_50. Price and currency are part of the key, so changing either in the table leads
// to a different saved state. A wrong scrollName is only logged; a key is still returned.
std::string BlackMarketData::GetSaveKey(std::string_view blackMarketName,
                                        std::string_view scrollName, bool ignoreWarning) const {
    std::string_view middle = ItemName;
    if (IsScroll) {
        if (scrollName.empty() && !ignoreWarning) {
            Engine::Log::Error("You need to set scrollName...");
        }
        middle = scrollName;
    } else if (!scrollName.empty() && !ignoreWarning) {
        Engine::Log::Error("Not scroll item should not set scrollName..");
    }
    return fmt::format("{}_{}_{}_{}", blackMarketName, middle, CurrencyName, Price);
}

std::string BlackMarketData::GetSaveKey(std::string_view blackMarketName) const {
    if (IsScroll) {
        Engine::Log::Error("if is scroll.. need scrolldata");
        // The fallback for a scroll offer uses its type and amount in place of a name, giving five
        // parts, such as Night_Immortal_3_Gold_50.
        return fmt::format("{}_{}_{}_{}_{}", blackMarketName, Game::ToString(ScrollType),
                           ScrollAmount, CurrencyName, Price);
    }
    return GetSaveKey(blackMarketName, "", true);
}

std::string BlackMarketData::GetDailyScrollKey(std::string_view blackMarketName, int offerIndex,
                                               int scrollIndex) const {
    // A scroll offer has an empty middle part here, as in Night__Gold_50_i2_r0. The two indices
    // keep apart offers with equal currency and price, and the scrolls within one offer, so
    // reordering the offers changes their keys.
    return fmt::format("{}_i{}_r{}", GetSaveKey(blackMarketName, "", true), offerIndex,
                       scrollIndex);
}

BlackMarketConfig BlackMarketConfig::Load(const nlohmann::ordered_json& document,
                                          Game::TableSource& source) {
    BlackMarketConfig market;
    Game::RowReader root(document, "", source);
    root.Read("m_blackMarketName", market.m_blackMarketName);
    root.ReadRows("m_blackMarketData", [&market](Game::RowReader& row) {
        Lobby::BlackMarketData data;
        row.Read("IsScroll", data.IsScroll)
            .Read("ScrollAmount", data.ScrollAmount)
            .ReadEnum("ScrollType", data.ScrollType, &ParseScrollType)
            .Read("ItemName", data.ItemName)
            .Read("ItemAmount", data.ItemAmount)
            .Read("CurrencyName", data.CurrencyName)
            .Read("Price", data.Price)
            .Read("limitPurchaseTimes", data.limitPurchaseTimes)
            .Read("discountPerc", data.discountPerc)
            .Read("discountWeight", data.discountWeight);
        // A mismatch only warns and the offer is still kept, so code that pairs the two lists by
        // index must check both lengths.
        if (data.discountWeight.size() != data.discountPerc.size()) {
            row.Source().Warn(row.Path(), "discountWeight and discountPerc differ in length");
        }
        market.m_blackMarketData.push_back(std::move(data));
    });
    return market;
}

}  // namespace Quarn::Lobby
