// IAPProductConfig: the data asset of one store product, and the reward operation that grants it.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/save/QuarnItem.h"

namespace Quarn::Game {
class TableSource;
}

namespace Quarn::Store {

/// One store product (a gem offer, a pack, a card, a free or advertisement gift): what it
/// holds, what its first purchase adds, what it grants unseen, its key and how it is paid. Its
/// store id says how it is paid: "AD" by a rewarded advertisement, "FREE" for nothing, anything
/// else is the platform store's product id.
///
/// GetProduct is the one road by which a product reaches the player, whatever paid for it: the
/// buy button calls it after payment, so it never checks a price or a limit itself. Product
/// assets are read-only after loading and outlive the buttons that point at them.
class IAPProductConfig {
public:
    /// One entry of a product's contents: an item name and an amount.
    struct ItemInfo {
        std::string itemKey;
        std::int32_t ItemAmount = 0;

        /// The item of that name and amount.
        operator Common::QuarnItem() const;
    };

    /// Which purchase counter limits the product.
    enum class LimitType : std::int32_t {
        None = 0,
        Lifetime = 1,
        Daily = 2,
        Weekly = 3,
        Monthly = 4
    };

    virtual ~IAPProductConfig() = default;

    std::vector<ItemInfo> items;
    std::vector<ItemInfo> firstBuyItems;
    std::vector<ItemInfo> hiddenItems;
    std::string quarn_product_key;
    std::string store_product_id;
    std::int32_t limitTime = 0;
    LimitType limitType = LimitType::None;
    std::int32_t value_ratio = 0;
    /// Sprite keys of the pack button and the pack cell.
    std::string pack_icon;
    std::string pack_img;

    /// Grants the product into the current save (items, first-purchase items when it was never
    /// granted, hidden items), moves its four purchase counters, shows the reward dialog and
    /// sends "OnGetProduct" [key]. Without a save it logs a console error and grants nothing.
    void GetProduct() const;
    /// The localized "Product_" + key.
    std::string GetLocalizeName() const;
    /// The purchase count that limits the product (its limit type's counter; 0 when absent or
    /// without a save).
    std::int32_t GetCurrentTimes() const;

    /// Reads a product from its data file's document, noting what it skips.
    static IAPProductConfig Load(const nlohmann::ordered_json& document, Game::TableSource& source);
};

}  // namespace Quarn::Store
