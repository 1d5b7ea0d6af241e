// GameDataTables: the game-data tables the app root holds, loaded together from data/tables.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/async/Task.h"
#include "framework/tables/AngelRouletteConfigs.h"
#include "framework/tables/AreaDifficultyConfigs.h"
#include "framework/tables/BaseAreaConfigs.h"
#include "framework/tables/DevilConfigs.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "framework/tables/GameDataTableList.h"
#include "framework/tables/GameEventConfigs.h"
#include "framework/tables/GoldUpgradeLevelConfig.h"
#include "framework/tables/IngameExpConfig.h"
#include "framework/tables/MerchantItemConfigs.h"
#include "framework/tables/QuestConfig.h"
#include "framework/tables/QuestRewardConfig.h"
#include "framework/tables/ScrollChanceConfig.h"
#include "framework/tables/SubChallengeConfigs.h"

namespace Engine {
class DataAssetStore;
}

namespace Quarn::Game {

/// One of each game-data table, as the app root holds them: each read from its own file under
/// data/tables ("tables/angel_roulette.json" and so on). A table whose file is missing or no
/// JSON object is replaced by an empty one after its console error, so readers never meet a
/// null table; content mistakes inside a file only cost the rows or members concerned.
struct GameDataTables {
#define QUARN_TABLE_FIELD(type, field, file, member) std::shared_ptr<const type> field;
    QUARN_GAME_DATA_TABLES(QUARN_TABLE_FIELD)
#undef QUARN_TABLE_FIELD

    /// Reads every table from dataFolder/tables at once (start-up, tools and tests).
    static GameDataTables LoadFolder(const std::filesystem::path& dataFolder);
    /// Loads every table through the store (keys "tables/<name>"), one after the other.
    static Engine::Task<GameDataTables> LoadAsync(Engine::DataAssetStore& store);
};

}  // namespace Quarn::Game
