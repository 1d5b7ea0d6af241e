// AngelRouletteConfigs: the prizes of the angel's roulette in a run.
#include "framework/tables/AngelRouletteConfigs.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Builds the roulette table from its JSON document and picks out the prizes of one angel level.
// Load adds one item for each row under "items" and returns the table by value; RowsOfLevel then
// scans those rows on each call, as no index is kept.
AngelRouletteConfigs AngelRouletteConfigs::Load(const nlohmann::ordered_json& document,
                                                TableSource& source) {
    AngelRouletteConfigs table;
    RowReader root(document, "", source);
    root.ReadRows("items", [&table](RowReader& row) {
        AngelItemData item;
        row.Read("angelLV", item.angelLV)
            .Read("itemName", item.itemName)
            .Read("itemAmount", item.itemAmount)
            .Read("weight", item.weight)
            .Read("reroll", item.reroll);
        table.items.push_back(std::move(item));
    });
    return table;
}

// The pointers refer to elements of this table's `items`, so they hold only while the table lives
// and `items` isn't changed. A level without rows gives an empty list.
std::vector<const AngelItemData*> AngelRouletteConfigs::RowsOfLevel(std::int32_t level) const {
    std::vector<const AngelItemData*> rows;
    for (const AngelItemData& item : items) {
        if (item.angelLV == level) {
            rows.push_back(&item);
        }
    }
    return rows;
}

}  // namespace Quarn::Game
