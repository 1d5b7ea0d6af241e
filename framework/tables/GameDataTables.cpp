// GameDataTables: the game-data tables the app root holds, loaded together from data/tables.
#include "framework/tables/GameDataTables.h"

#include "framework/tables/TableLoader.h"

namespace Quarn::Game {

namespace {

template <class T>
std::shared_ptr<const T> OrEmpty(std::shared_ptr<T> table) {
    if (table) {
        return table;
    }
    return std::make_shared<const T>();
}

template <class T>
std::shared_ptr<const T> FromFolder(const std::filesystem::path& dataFolder, const char* name) {
    return OrEmpty(TableLoader::LoadFile<T>(dataFolder / "tables" / (std::string(name) + ".json")));
}

template <class T>
Engine::Task<std::shared_ptr<const T>> FromStore(Engine::DataAssetStore& store, const char* name) {
    std::shared_ptr<T> table =
        co_await TableLoader::LoadAsync<T>(store, "tables/" + std::string(name));
    co_return OrEmpty(std::move(table));
}

}  // namespace

GameDataTables GameDataTables::LoadFolder(const std::filesystem::path& dataFolder) {
    GameDataTables tables;
    tables.angelRoulette = FromFolder<AngelRouletteConfigs>(dataFolder, "angel_roulette");
    tables.areaDifficulty = FromFolder<AreaDifficultyConfigs>(dataFolder, "area_difficulty");
    tables.baseArea = FromFolder<BaseAreaConfigs>(dataFolder, "base_area");
    tables.devil = FromFolder<DevilConfigs>(dataFolder, "devil");
    tables.gachaLevel = FromFolder<GachaLevelConfigs>(dataFolder, "gacha_level");
    tables.gameEvent = FromFolder<GameEventConfigs>(dataFolder, "game_event");
    tables.ingameExp = FromFolder<IngameExpConfig>(dataFolder, "ingame_exp");
    tables.merchantItem = FromFolder<MerchantItemConfigs>(dataFolder, "merchant_item");
    tables.quest = FromFolder<QuestConfig>(dataFolder, "quest");
    tables.questReward = FromFolder<QuestRewardConfig>(dataFolder, "quest_reward");
    tables.scrollChance = FromFolder<ScrollChanceConfig>(dataFolder, "scroll_chance");
    tables.subChallenge = FromFolder<SubChallengeConfigs>(dataFolder, "sub_challenge");
    tables.goldUpgradeLevel = FromFolder<GoldUpgradeLevelConfig>(dataFolder, "gold_upgrade_level");
    return tables;
}

Engine::Task<GameDataTables> GameDataTables::LoadAsync(Engine::DataAssetStore& store) {
    GameDataTables tables;
    tables.angelRoulette = co_await FromStore<AngelRouletteConfigs>(store, "angel_roulette");
    tables.areaDifficulty = co_await FromStore<AreaDifficultyConfigs>(store, "area_difficulty");
    tables.baseArea = co_await FromStore<BaseAreaConfigs>(store, "base_area");
    tables.devil = co_await FromStore<DevilConfigs>(store, "devil");
    tables.gachaLevel = co_await FromStore<GachaLevelConfigs>(store, "gacha_level");
    tables.gameEvent = co_await FromStore<GameEventConfigs>(store, "game_event");
    tables.ingameExp = co_await FromStore<IngameExpConfig>(store, "ingame_exp");
    tables.merchantItem = co_await FromStore<MerchantItemConfigs>(store, "merchant_item");
    tables.quest = co_await FromStore<QuestConfig>(store, "quest");
    tables.questReward = co_await FromStore<QuestRewardConfig>(store, "quest_reward");
    tables.scrollChance = co_await FromStore<ScrollChanceConfig>(store, "scroll_chance");
    tables.subChallenge = co_await FromStore<SubChallengeConfigs>(store, "sub_challenge");
    tables.goldUpgradeLevel =
        co_await FromStore<GoldUpgradeLevelConfig>(store, "gold_upgrade_level");
    co_return tables;
}

}  // namespace Quarn::Game
