// GameDataTableList: the one list of the game-data tables the app root holds.
#pragma once

/// X(type, field of GameDataTables, file under data/tables without ".json", member of the app
/// root). Every place that holds, loads or hands on the whole set expands this list, so a table
/// is added in one line.
#define QUARN_GAME_DATA_TABLES(X)                                                        \
    X(AngelRouletteConfigs, angelRoulette, "angel_roulette", m_AngelRouletteConfigs)     \
    X(AreaDifficultyConfigs, areaDifficulty, "area_difficulty", m_AreaDifficultyConfigs) \
    X(BaseAreaConfigs, baseArea, "base_area", m_BaseAreaConfigs)                         \
    X(DevilConfigs, devil, "devil", m_DevilConfigs)                                      \
    X(GachaLevelConfigs, gachaLevel, "gacha_level", m_GachaLevelConfigs)                 \
    X(GameEventConfigs, gameEvent, "game_event", m_GameEventConfigs)                     \
    X(IngameExpConfig, ingameExp, "ingame_exp", m_IngameExpConfig)                       \
    X(MerchantItemConfigs, merchantItem, "merchant_item", m_MerchantItemConfigs)         \
    X(QuestConfig, quest, "quest", m_QuestConfig)                                        \
    X(QuestRewardConfig, questReward, "quest_reward", m_QuestRewardConfig)               \
    X(ScrollChanceConfig, scrollChance, "scroll_chance", m_ScrollChanceConfig)           \
    X(SubChallengeConfigs, subChallenge, "sub_challenge", m_SubChallengeConfigs)         \
    X(GoldUpgradeLevelConfig, goldUpgradeLevel, "gold_upgrade_level", m_GoldUpgradeLevelConfig)

namespace Quarn::Game {
#define QUARN_TABLE_FORWARD(type, field, file, member) class type;
QUARN_GAME_DATA_TABLES(QUARN_TABLE_FORWARD)
#undef QUARN_TABLE_FORWARD
}  // namespace Quarn::Game
