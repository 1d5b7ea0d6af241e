// DevilConfigs: the devil's trades in a run.
#include "framework/tables/DevilConfigs.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Turns each row under "items" into one trade and returns the filled table by value. No index by
// devilLV is built, so finding the trades of one level means going through `items`.
DevilConfigs DevilConfigs::Load(const nlohmann::ordered_json& document, TableSource& source) {
    DevilConfigs table;
    RowReader root(document, "", source);
    root.ReadRows("items", [&table](RowReader& row) {
        DevilItemData item;
        row.Read("devilLV", item.devilLV)
            .Read("lostItem", item.lostItem)
            .Read("lostAmount", item.lostAmount)
            .Read("getItem", item.getItem)
            .Read("getAmount", item.getAmount)
            .Read("weight", item.weight);
        table.items.push_back(std::move(item));
    });
    return table;
}

}  // namespace Quarn::Game
