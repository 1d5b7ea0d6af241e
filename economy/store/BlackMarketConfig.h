// BlackMarketConfig: one black market and its offers, with the keys of their daily state.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/vocab/ScrollType.h"

namespace Quarn::Game {
class TableSource;
}

namespace Quarn::Lobby {

/// One offer of a black market: a fixed item, or a number of scrolls of one rarity drawn
/// afresh each day (one cell each). Each cell has its own daily purchase counter under its
/// purchase key; an item offer's discount is drawn by weight once a day.
struct BlackMarketData {
    bool IsScroll = false;
    std::int32_t ScrollAmount = 0;
    Game::ScrollType ScrollType = Game::ScrollType::Normal;
    std::string ItemName;
    std::int32_t ItemAmount = 0;
    /// A save field name, or "AD" for an offer paid with a rewarded advertisement.
    std::string CurrencyName;
    std::int32_t Price = 0;
    /// Purchases per day and cell; 0 or less is unlimited.
    std::int32_t limitPurchaseTimes = 0;
    std::vector<float> discountPerc;
    std::vector<std::int32_t> discountWeight;

    /// "{market}_{scroll or item}_{currency}_{price}": the key of the cell's daily counter, its
    /// discount and its red dot. A scroll offer names its scroll (empty when none is given:
    /// the base of the daily scroll keys; without ignoreWarning that is reported).
    std::string GetSaveKey(std::string_view blackMarketName, std::string_view scrollName,
                           bool ignoreWarning) const;
    /// The item offer's purchase key; a scroll offer, which needs its scroll, reports that and
    /// gives a key of its rarity and amount instead.
    std::string GetSaveKey(std::string_view blackMarketName) const;
    /// "{key without scroll}_i{offer index}_r{scroll index}": where a day's scroll is stored.
    std::string GetDailyScrollKey(std::string_view blackMarketName, int offerIndex,
                                  int scrollIndex) const;
};

/// One market: its name (the first field of every key) and its offers in display order.
class BlackMarketConfig {
public:
    std::string m_blackMarketName;
    std::vector<Lobby::BlackMarketData> m_blackMarketData;

    const std::string& BlackMarketName() const { return m_blackMarketName; }
    const std::vector<Lobby::BlackMarketData>& BlackMarketData() const { return m_blackMarketData; }

    /// Reads a market from its data document, noting what it skips.
    static BlackMarketConfig Load(const nlohmann::ordered_json& document,
                                  Game::TableSource& source);
};

}  // namespace Quarn::Lobby
