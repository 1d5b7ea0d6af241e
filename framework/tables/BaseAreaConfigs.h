// BaseAreaConfigs: the base (path) areas the world generator may place, per mode and kind.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/vocab/GameMode.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// One base-area row: the area template it places, for which mode, kind and node levels.
struct BaseAreaSetting {
    std::int32_t EventSN = 0;  // serial number; not read
    Main::GameMode Mode = Main::GameMode::Normal;
    std::string BaseAreaType;   // "Normal", "Mix" or "Elite"
    std::int32_t MinLevel = 0;  // node levels, inclusive
    std::int32_t MaxLevel = 0;
    float HardCoefMulti = -1.0f;  // not read
    float Weight = -1.0f;         // the row's pick weight
    std::string AreaConfigName;   // the area template placed
};

/// The base-area table. `byModeAndType` groups the rows under "{mode name}_{kind}"
/// ("Normal_Elite"), each list in row order; built once after loading.
class BaseAreaConfigs {
public:
    std::vector<BaseAreaSetting> items;
    std::map<std::string, std::vector<BaseAreaSetting>, std::less<>> byModeAndType;

    /// Reads the table from its file's document and builds the index.
    static BaseAreaConfigs Load(const nlohmann::ordered_json& document, TableSource& source);
    /// Replaces the index by one built from the rows (the after-load step).
    void OnAfterDeserialize();
    /// The index key of a mode and a kind: "{mode name}_{kind}".
    static std::string Key(Main::GameMode mode, const std::string& baseAreaType);
};

}  // namespace Quarn::Game
