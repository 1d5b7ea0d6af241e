// WorldContentCheck: finds every area node a mode can generate that the shipped data cannot fill.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/playstate/GameModeSetting.h"
#include "framework/tables/GameDataTables.h"
#include "run/world/AreaContentCatalog.h"

namespace Quarn::Game {

/// The authored data the check reads, with the file each part came from (for the reports).
struct WorldContentSources {
    const GameDataTables* tables = nullptr;
    const Main::GameModeSetting* modes = nullptr;
    const AreaContentCatalog* areas = nullptr;
    /// Story layer numbers authored as single-node layers (the tree generator's list).
    std::vector<std::int32_t> levelBossLayer;
    std::string eventFile = "tables/game_event.json";
    std::string baseAreaFile = "tables/base_area.json";
    std::string difficultyFile = "tables/area_difficulty.json";
    std::string subChallengeFile = "tables/sub_challenge.json";
    std::string areasFile = AreaContentCatalog::kFile;
};

/// Walks every mode a player can start (each story mode of the mode list, the four daily
/// challenges and the tower), every level it can reach and every event type and path kind a
/// node of that level can get, and reports, with the file and the row or key concerned: a node
/// without an event or base-area row, a row whose asset is not in the area catalogue or whose
/// type names no type, a missing fallback asset, and a level beyond the mode's difficulty list or
/// challenge table. Each report is also a console error. Empty when the data fills every node.
std::vector<std::string> CheckWorldContent(const WorldContentSources& sources);

/// The check over the data folder's tables, mode list and area catalogue.
std::vector<std::string> CheckWorldContentFolder(const std::filesystem::path& dataFolder);

}  // namespace Quarn::Game
