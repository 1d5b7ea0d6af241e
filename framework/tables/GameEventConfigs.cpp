// GameEventConfigs: the events the world generator may place on area nodes.
#include "framework/tables/GameEventConfigs.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Reads the event rows in authored order and groups them by event type and mode. The rows have to
// be in items before OnAfterDeserialize runs, as it builds the index from them. The index holds
// copies, so a later change to items shows there only after another call.
GameEventConfigs GameEventConfigs::Load(const nlohmann::ordered_json& document,
                                        TableSource& source) {
    GameEventConfigs table;
    RowReader root(document, "", source);
    root.ReadRows("items", [&table](RowReader& row) {
        GameEventSetting item;
        row.Read("EventSN", item.EventSN)
            .Read("EventType", item.EventType)
            .Read("GameMode", item.GameMode)
            .Read("BossID", item.BossID)
            .Read("NPCID", item.NPCID)
            .Read("MinAmount", item.MinAmount)
            .Read("MaxAmount", item.MaxAmount)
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

void GameEventConfigs::OnAfterDeserialize() {
    byEventAndMode = {};
    for (const GameEventSetting& item : items) {
        // The first row of a pair creates its list and later ones append: type "A" with mode "B"
        // goes under "A_B".
        byEventAndMode[item.EventType + "_" + item.GameMode].push_back(item);
    }
}

}  // namespace Quarn::Game
