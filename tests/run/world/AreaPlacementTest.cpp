// Tests of the area content assets' placement records: path enemies, random flags, bosses,
// characters and the grid of event enemies.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "run/world/AreaInteractItem.h"
#include "run/world/EventInteractItem.h"
#include "tests/run/world/WorldTestRows.h"

namespace Quarn::Game {

namespace {

using Creature::Enemy::EnemyConfig;

// Checks how area content assets turn their settings into spawn records with a position, a
// configuration and a type. Path enemies and flags are written into a processed list inside the
// asset, while bosses, characters and event enemies are returned by an EventInteractItem that
// delegates to the selector or creator assigned to it. Configurations are passed on as shared
// pointers, so the tests compare them by identity, and a change made through one record is visible
// to every other user. Missing parts or bad numbers give an empty result, in several cases with an
// error in the log.
std::shared_ptr<EnemyConfig> Config(const std::string& drop = "") {
    auto config = std::make_shared<EnemyConfig>();
    config->DropItem = drop;
    return config;
}

// Only the two amounts matter to these tests; the remaining row values just make it complete.
GameEventSetting Amounts(int minAmount, int maxAmount) {
    GameEventSetting row = WorldTest::EventRow("MassiveEnemy", "Normal", 1, 10, 1, "Event_A");
    row.MinAmount = minAmount;
    row.MaxAmount = maxAmount;
    return row;
}

TEST(AreaPlacementTest, PathEnemiesTakeTheirPositionAndConfiguration) {
    auto fixed = Config();
    auto boxed = Config();
    StageEnemyData enemies;
    // No X is assigned, so it is drawn from -0.75 to 0.75 on each run, while the given
    // configuration is kept.
    EnemySettingData drawn;
    drawn.PosZ = 12.0f;
    drawn.Config = fixed;
    // The opposite case: X is fixed but there is no configuration, so one is drawn from the random
    // box. With a single entry in the box the result is certain.
    EnemySettingData placed;
    placed.PosZ = 20.0f;
    placed.isAssignPosX = true;
    placed.PosX = 0.4f;
    enemies.enemySettingData = {drawn, placed};
    enemies.randomEnemyBox = {boxed};
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Engine::Random random(seed);
        // Runs repeatedly on the same object, and the count stays at two, so each call rebuilds
        // the processed list instead of adding to it.
        enemies.CreateBaseEnemyData(random);
        ASSERT_EQ(enemies.processedEnemyData.size(), 2u);
        const EnemyData& first = enemies.processedEnemyData[0];
        EXPECT_FLOAT_EQ(first.PosZ, 12.0f);
        EXPECT_GE(first.PosX, -0.75f);
        EXPECT_LE(first.PosX, 0.75f);
        EXPECT_EQ(first.Config, fixed);
        EXPECT_EQ(first.enemyType, Enemy::EnemyType::NormalEnemy);
        const EnemyData& second = enemies.processedEnemyData[1];
        EXPECT_FLOAT_EQ(second.PosX, 0.4f);
        EXPECT_EQ(second.Config, boxed);
    }
}

TEST(AreaPlacementTest, RandomFlagsAreEvenlySpacedWithDistinctMessages) {
    StageFlagData flags;
    Engine::Random random(9);
    for (int run = 0; run < 30; ++run) {
        // The arguments are the number of available message contents and the number of messages
        // per flag: two different indexes out of 0 to 4.
        flags.CreateRandomFlagData(5, 2, random);
        ASSERT_EQ(flags.processFlagData.size(), 6u);
        for (std::size_t i = 0; i < flags.processFlagData.size(); ++i) {
            const FlagData& flag = flags.processFlagData[i];
            // The six flags stand 6 apart, starting at 5: 5, 11, 17, 23, 29 and 35.
            EXPECT_FLOAT_EQ(flag.SpawnPosZ, 5.0f + 6.0f * static_cast<float>(i));
            ASSERT_EQ(flag.MsgData.size(), 2u);
            EXPECT_NE(flag.MsgData[0].itemContentIdx, flag.MsgData[1].itemContentIdx);
            for (const FlagMsgData& msg : flag.MsgData) {
                EXPECT_GE(msg.itemContentIdx, 0);
                EXPECT_LT(msg.itemContentIdx, 5);
            }
        }
    }
    Engine::LogCapture log;
    // One content cannot fill two distinct messages. The error is logged, but the flags are still
    // created, without messages.
    flags.CreateRandomFlagData(1, 2, random);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "amount error when create flag data"));
    ASSERT_EQ(flags.processFlagData.size(), 6u);
    EXPECT_TRUE(flags.processFlagData[0].MsgData.empty());

    // With random flags off, the configured flags are taken as they are and the arguments no
    // longer determine the count.
    flags.isUseRandomFlag = false;
    flags.settingFlagData = {FlagData(9.0f, {FlagMsgData(3)})};
    flags.CreateRandomFlagData(5, 2, random);
    ASSERT_EQ(flags.processFlagData.size(), 1u);
    EXPECT_FLOAT_EQ(flags.processFlagData[0].SpawnPosZ, 9.0f);
}

TEST(AreaPlacementTest, BossesWrapAroundTheirListAndCarryTheAreaDrop) {
    auto selector = std::make_shared<AreaBossSelector>();
    selector->useLevelToshift = true;
    // Three separate objects with equal contents, so the pointer comparison below shows which
    // index was picked.
    selector->bossDataBase = {Config("Gold"), Config("Gold"), Config("Gold")};
    EventInteractItem event;
    event.bossSelector = selector;
    event.createPos = {0.5f, 1.0f, 6.0f};
    event.enemyType = Enemy::EnemyType::LevelBoss;

    const std::optional<EnemyData> boss = event.GetBoss(1, 4);  // (1 + 4) mod 3
    ASSERT_TRUE(boss.has_value());
    EXPECT_EQ(boss->Config, selector->bossDataBase[2]);
    EXPECT_FLOAT_EQ(boss->PosX, 0.5f);
    EXPECT_FLOAT_EQ(boss->PosZ, 6.0f);
    EXPECT_EQ(boss->enemyType, Enemy::EnemyType::LevelBoss);
    EXPECT_EQ(boss->Config->DropItem, "Gold");  // an empty drop id leaves the drop

    // "None" clears the shared configuration's drop for every later use of it.
    EventInteractItem cleared = event;
    cleared.dropItemID = "None";
    // (2 + 3) mod 3 is 2, the same entry that GetBoss(1, 4) picks, so the next line sees the drop
    // cleared here.
    ASSERT_TRUE(cleared.GetBoss(2, 3).has_value());
    EXPECT_EQ(event.GetBoss(1, 4)->Config->DropItem, "");
    event.dropItemID = "Chest_Rare";
    EXPECT_EQ(event.GetBoss(1, 4)->Config->DropItem, "Chest_Rare");

    Engine::LogCapture log;
    // Without the level shift the boss number is used directly as the index, so -1 is out of range
    // and gives no boss.
    selector->useLevelToshift = false;
    EXPECT_FALSE(event.GetBoss(-1, 0).has_value());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "OutOfIndex!! GetBoss.. bossNumber: -1"));
    // An empty list is reported with its own message, even for boss number 0.
    selector->bossDataBase.clear();
    EXPECT_FALSE(event.GetBoss(0, 0).has_value());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "bossDataBase.Count(0) == 0"));
    EXPECT_FALSE(EventInteractItem{}.GetBoss(0, 0).has_value());
}

TEST(AreaPlacementTest, CharactersComeFromTheirListByContentId) {
    auto npcs = std::make_shared<AreaNPCSelector>();
    npcs->m_NPCConfig = {std::make_shared<Creature::NPC::NPCConfig>(),
                         std::make_shared<Creature::NPC::NPCConfig>()};
    EventInteractItem event;
    event.npcSelector = npcs;
    event.npcCreatePos = {-0.5f, 0.0f, 4.0f};
    const std::optional<NPCData> npc = event.GetNPC(1);
    ASSERT_TRUE(npc.has_value());
    EXPECT_EQ(npc->Config, npcs->m_NPCConfig[1]);
    EXPECT_FLOAT_EQ(npc->PosX, -0.5f);
    EXPECT_FLOAT_EQ(npc->PosZ, 4.0f);
    // Two characters allow the ids 0 and 1; anything outside that range gives no result, and
    // neither does an item without a selector.
    EXPECT_FALSE(event.GetNPC(2).has_value());
    EXPECT_FALSE(event.GetNPC(-1).has_value());
    EXPECT_FALSE(EventInteractItem{}.GetNPC(0).has_value());
}

TEST(AreaPlacementTest, EventEnemiesStandAtDistinctCellsOfTheGrid) {
    auto creator = std::make_shared<MassiveEnemyDataCreator>();
    creator->enemyConfigs = {Config(), Config()};
    EventInteractItem event;
    event.eventDataCreator = creator;
    Engine::Random random(5);

    // 16 is the number of grid cells, so every cell must be used exactly once.
    const GameEventSetting everyCell = Amounts(16, 16);
    const std::vector<EnemyData> all = event.GetEventEnemyData(&everyCell, 8.0f, random);
    ASSERT_EQ(all.size(), 16u);
    std::set<std::pair<float, float>> cells;
    for (const EnemyData& enemy : all) {
        // A set drops duplicates, so two enemies on one cell would leave it smaller than the
        // expected 16.
        cells.emplace(enemy.PosX, enemy.PosZ);
        EXPECT_EQ(enemy.enemyType, Enemy::EnemyType::NormalEnemy);
        EXPECT_NE(enemy.Config, nullptr);
    }
    std::set<std::pair<float, float>> expected;
    // Four columns 0.5 apart by four rows. Over a length of 8 each row is 2 deep and enemies stand
    // at its middle: 1, 3, 5 and 7.
    for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
        for (float z : {1.0f, 3.0f, 5.0f, 7.0f}) {
            expected.emplace(x, z);
        }
    }
    EXPECT_EQ(cells, expected);

    // Equal amounts give exactly that number. For 3 and 6 the maximum is exclusive, so 3 to 5
    // enemies appear, and 20 is cut to the 16 cells there are.
    const struct {
        int minAmount;
        int maxAmount;
        int least;
        int most;
    } cases[] = {{3, 3, 3, 3}, {3, 6, 3, 5}, {20, 20, 16, 16}};
    for (const auto& c : cases) {
        const GameEventSetting row = Amounts(c.minAmount, c.maxAmount);
        for (int i = 0; i < 20; ++i) {
            const auto count = static_cast<int>(event.GetEventEnemyData(&row, 8.0f, random).size());
            EXPECT_GE(count, c.least);
            EXPECT_LE(count, c.most);
        }
    }

    // Replacing the creator changes the kind of enemy without touching the item: each record is
    // now a chest with the creator's single configuration.
    auto chests = std::make_shared<ChestEnemyDataCreator>();
    chests->chestEnemyConfig = Config();
    event.eventDataCreator = chests;
    const GameEventSetting two = Amounts(2, 2);
    for (const EnemyData& chest : event.GetEventEnemyData(&two, 8.0f, random)) {
        EXPECT_EQ(chest.enemyType, Enemy::EnemyType::Chest);
        EXPECT_EQ(chest.Config, chests->chestEnemyConfig);
    }

    Engine::LogCapture log;
    const GameEventSetting negative = Amounts(-1, 3);
    EXPECT_TRUE(event.GetEventEnemyData(&negative, 8.0f, random).empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "setting min amount error"));
    // Without a row there is no amount to read, so the result is empty, as it is with the base
    // creator even for a valid row.
    EXPECT_TRUE(event.GetEventEnemyData(nullptr, 8.0f, random).empty());
    event.eventDataCreator = std::make_shared<BaseGameEventEnemyDataCreator>();
    EXPECT_TRUE(event.GetEventEnemyData(&two, 8.0f, random).empty());
}

}  // namespace

}  // namespace Quarn::Game
