// BaseAreaConfigs: the base (path) areas the world generator may place, per mode and kind.
#include "framework/tables/BaseAreaConfigs.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Reads the base-area rows and groups them by mode and kind. Load fills `items`, then
// OnAfterDeserialize files each row under the text that Key builds from its Mode and BaseAreaType.
BaseAreaConfigs BaseAreaConfigs::Load(const nlohmann::ordered_json& document, TableSource& source) {
    BaseAreaConfigs table;
    RowReader root(document, "", source);
    root.ReadRows("items", [&table](RowReader& row) {
        BaseAreaSetting item;
        row.Read("EventSN", item.EventSN)
            .Read("Mode", item.Mode)
            .Read("BaseAreaType", item.BaseAreaType)
            .Read("MinLevel", item.MinLevel)
            .Read("MaxLevel", item.MaxLevel)
            .Read("HardCoefMulti", item.HardCoefMulti)
            .Read("Weight", item.Weight)
            .Read("AreaConfigName", item.AreaConfigName);
        table.items.push_back(std::move(item));
    });
    table.OnAfterDeserialize();
    return table;
}

// The groups hold copies of the rows, so a later change to `items` shows in them only after
// another call, which rebuilds the map from empty.
void BaseAreaConfigs::OnAfterDeserialize() {
    byModeAndType = {};
    for (const BaseAreaSetting& item : items) {
        byModeAndType[Key(item.Mode, item.BaseAreaType)].push_back(item);
    }
}

// Lookups in `byModeAndType` must use this same form; the match is exact, including upper and
// lower case.
std::string BaseAreaConfigs::Key(Main::GameMode mode, const std::string& baseAreaType) {
    return Main::ToString(mode) + "_" + baseAreaType;
}

}  // namespace Quarn::Game
