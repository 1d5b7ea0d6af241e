// AreaDifficultyConfigs: the difficulty factor of each area level, per mode.
#include "framework/tables/AreaDifficultyConfigs.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Reads rows of difficulty factors and joins them into one list per mode. Load fills `items` first
// and then has OnAfterDeserialize derive `byMode` from them, so the index needs all rows in place.
AreaDifficultyConfigs AreaDifficultyConfigs::Load(const nlohmann::ordered_json& document,
                                                  TableSource& source) {
    AreaDifficultyConfigs table;
    RowReader root(document, "", source);
    root.ReadRows("items", [&table](RowReader& row) {
        Entry entry;
        row.Read("mode", entry.mode).Read("difficulties", entry.difficulties);
        table.items.push_back(std::move(entry));
    });
    table.OnAfterDeserialize();
    return table;
}

void AreaDifficultyConfigs::OnAfterDeserialize() {
    // Starting from an empty map keeps a second call from appending every factor twice.
    byMode = {};
    for (const Entry& entry : items) {
        std::vector<float>& factors = byMode[entry.mode];
        // Row order sets the level: Normal rows {1.0, 1.2} and then {1.5} join to {1.0, 1.2, 1.5},
        // which puts level 3 at position 2.
        factors.insert(factors.end(), entry.difficulties.begin(), entry.difficulties.end());
    }
}

}  // namespace Quarn::Game
