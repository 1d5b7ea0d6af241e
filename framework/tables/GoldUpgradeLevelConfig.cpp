// GoldUpgradeLevelConfig: the nodes of the mastery grid.
#include "framework/tables/GoldUpgradeLevelConfig.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Reads the mastery nodes in authored order and finds one by its cell in the grid. GetConfig scans
// items from the front, and the pointer it returns points into that vector, so it holds only while
// the table lives and items is unchanged.
GoldUpgradeLevelConfig GoldUpgradeLevelConfig::Load(const nlohmann::ordered_json& document,
                                                    TableSource& source) {
    GoldUpgradeLevelConfig table;
    RowReader root(document, "", source);
    root.ReadRows("items", [&table](RowReader& row) {
        GoldUpgradeLevelRow node;
        row.Read("Category", node.Category)
            .Read("ID", node.ID)
            .Read("Rank", node.Rank)
            .Read("Layer", node.Layer)
            .Read("Pos", node.Pos)
            .Read("MaxLevel", node.MaxLevel)
            .Read("RequireNodeIds", node.RequireNodeIds)
            .Read("RequireNodeLevel", node.RequireNodeLevel)
            .Read("CoinCost", node.CoinCost)
            .Read("CoinIncrease", node.CoinIncrease)
            .Read("TotalCoin", node.TotalCoin)
            .Read("BookCost", node.BookCost)
            .Read("BookIncrease", node.BookIncrease)
            .Read("TimeCost", node.TimeCost)
            .Read("TimeIncrease", node.TimeIncrease);
        table.items.push_back(std::move(node));
    });
    return table;
}

const GoldUpgradeLevelRow* GoldUpgradeLevelConfig::GetConfig(int row, int column) const {
    // Row 3 is rank 1, layer 3; row 6 is rank 6 / 4 + 1 = 2, layer 2. Row -1 gives rank 1, layer
    // -1, which matches no node with a layer from 0 to 3.
    int rank = row / 4 + 1;
    int layer = row % 4;
    for (const GoldUpgradeLevelRow& node : items) {
        if (node.Rank == rank && node.Layer == layer && node.Pos == column) {
            return &node;
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
