// AreaDifficultyConfigs: the difficulty factor of each area level, per mode.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "framework/vocab/GameMode.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// The area difficulty table. Rows give factors for consecutive levels of a mode; `byMode`
/// joins the rows of each mode in row order, so the run reads the factor of level n at
/// position n - 1. The index is built once after loading and never follows later changes.
class AreaDifficultyConfigs {
public:
    /// One row: a mode and factors for consecutive levels.
    struct Entry {
        Main::GameMode mode = Main::GameMode::Normal;
        std::vector<float> difficulties;
    };

    std::vector<Entry> items;
    /// The factors of each mode, rows of the same mode joined in row order.
    std::map<Main::GameMode, std::vector<float>> byMode;

    /// Reads the table from its file's document and builds the index.
    static AreaDifficultyConfigs Load(const nlohmann::ordered_json& document, TableSource& source);
    /// Replaces the index by one built from the rows (the after-load step).
    void OnAfterDeserialize();
};

}  // namespace Quarn::Game
