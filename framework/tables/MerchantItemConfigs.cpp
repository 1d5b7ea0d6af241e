// MerchantItemConfigs: the goods of the merchant in a run.
#include "framework/tables/MerchantItemConfigs.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Reads each object under "items" into a MerchantItemData in authored order, where a missing or
// mistyped member keeps its default.
MerchantItemConfigs MerchantItemConfigs::Load(const nlohmann::ordered_json& document,
                                              TableSource& source) {
    MerchantItemConfigs table;
    RowReader root(document, "", source);
    root.ReadRows("items", [&table](RowReader& row) {
        MerchantItemData item;
        row.Read("merchantLV", item.merchantLV)
            .Read("itemName", item.itemName)
            .Read("itemAmount", item.itemAmount)
            .Read("price", item.price)
            .Read("position", item.position)
            .Read("weight", item.weight);
        // The row type declares its copy constructor and so has no implicit move; this line copies
        // the row.
        table.items.push_back(std::move(item));
    });
    return table;
}

}  // namespace Quarn::Game
