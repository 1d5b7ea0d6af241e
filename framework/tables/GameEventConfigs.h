// GameEventConfigs: the events the world generator may place on area nodes.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// One event row (a boss, a non-player character, a chest, a challenge room) for a mode and a
/// range of node levels.
struct GameEventSetting {
    std::int32_t EventSN = 0;  // not read
    std::string EventType;     // the node's event type name
    std::string GameMode;      // the mode, as text
    std::int32_t BossID = 0;   // ids within the event template
    std::int32_t NPCID = 0;
    std::int32_t MinAmount = 0;  // how many things the event spawns
    std::int32_t MaxAmount = 0;
    std::int32_t MinLevel = 0;  // node levels, inclusive
    std::int32_t MaxLevel = 0;
    float HardCoefMulti = 0.0f;  // not read
    float Weight = 0.0f;         // the row's pick weight
    std::string AreaConfigName;  // the event template placed
};

/// The event table. `byEventAndMode` groups the rows under EventType + "_" + GameMode (plain
/// concatenation, so an empty mode gives "Angel_"), each list in row order; built once after
/// loading.
class GameEventConfigs {
public:
    std::vector<GameEventSetting> items;
    std::map<std::string, std::vector<GameEventSetting>, std::less<>> byEventAndMode;

    /// Reads the table from its file's document and builds the index.
    static GameEventConfigs Load(const nlohmann::ordered_json& document, TableSource& source);
    /// Replaces the index by one built from the rows (the after-load step).
    void OnAfterDeserialize();
};

}  // namespace Quarn::Game
