// MerchantItemConfigs: the goods of the merchant in a run.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// One good of a merchant level. The merchant panel works on copies (the copy constructor
/// copies all six fields), never on the table's rows.
struct MerchantItemData {
    std::int32_t merchantLV = 0;
    std::string itemName;
    std::int32_t itemAmount = 0;
    std::int32_t price = 0;
    std::int32_t position = 0;  // the shop slot the row fills
    float weight = 0.0f;        // the row's draw weight

    MerchantItemData() = default;
    MerchantItemData(const MerchantItemData& other) = default;
    MerchantItemData& operator=(const MerchantItemData& other) = default;
};

/// The merchant's goods table, rows in authored order. Read-only after loading.
class MerchantItemConfigs {
public:
    std::vector<MerchantItemData> items;

    /// Reads the table from its file's document, noting what it skips.
    static MerchantItemConfigs Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
