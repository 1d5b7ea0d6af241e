// ScrollChanceConfig: the rarity chances of dropped scrolls, by level.
#include "framework/tables/ScrollChanceConfig.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

namespace {

// Turns the authored "rows" list into records and picks one by level. Load keeps the rows in file
// order without sorting them, and RowForLevel scans from the front, so the order in the file
// decides which row a level gets.
void ReadChance(RowReader& row, std::string_view key, ScrollChance& chance) {
    row.ReadObject(key, [&chance](RowReader& object) {
        object.Read("Normal", chance.Normal)
            .Read("Rare", chance.Rare)
            .Read("Epic", chance.Epic)
            .Read("Legendary", chance.Legendary);
    });
}

}  // namespace

ScrollChanceConfig ScrollChanceConfig::Load(const nlohmann::ordered_json& document,
                                            TableSource& source) {
    ScrollChanceConfig table;
    RowReader root(document, "", source);
    root.ReadRows("rows", [&table](RowReader& row) {
        ScrollChanceData data;
        row.Read("Level", data.Level);
        ReadChance(row, "NormalBoss", data.NormalBoss);
        ReadChance(row, "EliteBoss", data.EliteBoss);
        ReadChance(row, "AncientBoss", data.AncientBoss);
        ReadChance(row, "LevelBoss", data.LevelBoss);
        ReadChance(row, "ChestEnemy", data.ChestEnemy);
        table.rows.push_back(data);
    });
    return table;
}

const ScrollChanceData* ScrollChanceConfig::RowForLevel(std::int32_t level) const {
    for (const ScrollChanceData& row : rows) {
        // With rows of Level 10, 20 and 30, level 11 gets the row of 20 and level 31 gets null.
        // The pointer refers into rows, so it ends with any change that moves the vector's
        // elements.
        if (row.Level >= level) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
