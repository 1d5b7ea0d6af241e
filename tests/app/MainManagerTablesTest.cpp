// Tests of the app root's table getters and its base-area lookup through the looped modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/MainManager.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/tables/GameDataTables.h"
#include "run/BaseAreaType.h"

namespace Quarn::Main {
namespace {

using Game::BaseAreaType;

// Checks the table getters of a MainManager placed alone in a bare world, without starting the
// app. The tests differ in what the root holds: one hand-made base-area table, no tables at all,
// or the authored data set through UseTables. Getters return references, while the base-area
// lookup returns a pointer that is null, with an error logged, when no row fits.
class MainManagerTablesTest : public ::testing::Test {
protected:
    // Creates the root on first use and returns the same component afterwards. The world owns it;
    // the fixture keeps a plain pointer.
    MainManager& Root() {
        if (root_ == nullptr) {
            root_ = &world_.CreateObject("MainManager").AddComponent<MainManager>();
        }
        return *root_;
    }
    /// A base-area table with one row per (mode, kind) given, named "{mode}/{kind}".
    static std::shared_ptr<const Game::BaseAreaConfigs> BaseAreas(
        std::initializer_list<std::pair<GameMode, const char*>> rows) {
        auto table = std::make_shared<Game::BaseAreaConfigs>();
        for (const auto& [mode, kind] : rows) {
            Game::BaseAreaSetting row;
            row.Mode = mode;
            row.BaseAreaType = kind;
            // The name states which row was found: mode C11 with kind Normal gives "C11/Normal".
            row.AreaConfigName = ToString(mode) + "/" + kind;
            table->items.push_back(row);
        }
        // Called after the last row is added, so the table's post-load step sees the complete
        // list.
        table->OnAfterDeserialize();
        return table;
    }

private:
    // Comes before the scope, which refers to it, and is destroyed after it.
    Engine::World world_;
    Framework::SingletonWorld::Scope scope_{world_};
    MainManager* root_ = nullptr;
};

// Modes past C20 reuse the rows of C11 to C20 by going back in tens: C21 and C31 read C11, C30 and
// C40 read C20. The table has no rows for the later modes, so a hit for them can only come through
// the loop.
TEST_F(MainManagerTablesTest, BaseAreaLookupGoesThroughTheLoopedStoryMode) {
    Root().m_BaseAreaConfigs = BaseAreas({{GameMode::Normal, "Mix"},
                                          {GameMode::C11, "Normal"},
                                          {GameMode::C20, "Elite"},
                                          {GameMode::Sub2, "Normal"}});
    struct Case {
        BaseAreaType kind;
        GameMode mode;
        const char* area;  // the one row found, or nullptr for none
        // Written as mode, underscore, kind, which is the form the error message uses.
        const char* missingKey;
    };
    const Case cases[] = {
        {BaseAreaType::Mix, GameMode::Normal, "Normal/Mix", nullptr},
        {BaseAreaType::Normal, GameMode::C11, "C11/Normal", nullptr},
        {BaseAreaType::Normal, GameMode::C21, "C11/Normal", nullptr},  // C21 reuses C11
        {BaseAreaType::Normal, GameMode::C31, "C11/Normal", nullptr},
        {BaseAreaType::Elite, GameMode::C40, "C20/Elite", nullptr},
        {BaseAreaType::Normal, GameMode::Sub2, "Sub2/Normal", nullptr},
        {BaseAreaType::Elite, GameMode::Normal, nullptr, "Normal_Elite"},
        {BaseAreaType::Normal, GameMode::C30, nullptr, "C20_Normal"},  // the key of the looped mode
    };
    for (const Case& c : cases) {
        // A new capture for each case, so errors from an earlier miss do not count in a later one.
        Engine::LogCapture log;
        const auto* rows = Root().GetBaseAreaSetting(c.kind, c.mode);
        if (c.area != nullptr) {
            ASSERT_NE(rows, nullptr) << c.area;
            // The helper was given one row per mode and kind, so a longer list would mean that
            // keys were mixed up.
            ASSERT_EQ(rows->size(), 1u) << c.area;
            EXPECT_EQ(rows->front().AreaConfigName, c.area);
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << c.area;
        } else {
            EXPECT_EQ(rows, nullptr) << c.missingKey;
            // For C30 the message names C20_Normal. C20 does have an Elite row, so the miss is due
            // to the kind, not to the mode.
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("GetBaseAreaSetting (") +
                                                                  c.missingKey + ") not found"))
                << c.missingKey;
        }
    }
}

// A getter whose table was never set still has to return a usable reference, so callers can loop
// over the result without a check.
TEST_F(MainManagerTablesTest, WithoutTablesEveryGetterReadsAsEmpty) {
    MainManager& root = Root();
    EXPECT_TRUE(root.GachaLevelData().empty());
    EXPECT_TRUE(root.GameEventsSettings().empty());
    EXPECT_TRUE(root.BaseAreaSettings().empty());
    EXPECT_TRUE(root.AreaDifficulty().empty());
    EXPECT_TRUE(root.AngelRouletteData().empty());
    EXPECT_TRUE(root.DevilData().empty());
    EXPECT_TRUE(root.MerchantData().empty());
    EXPECT_TRUE(root.ScrollChanceData().empty());
    EXPECT_TRUE(root.IngameLevelRequireExp().empty());
    EXPECT_TRUE(root.QuestList().empty());
    EXPECT_TRUE(root.QuestRewardList().empty());
    EXPECT_EQ(root.SubChallengeSetting().size(), 4u) << "always the four challenge names";
    EXPECT_TRUE(root.ChapterQuestDatas().empty());
    // This getter returns the whole table object and not a list, so its items are what must be
    // empty.
    EXPECT_TRUE(root.GoldUpgradeLevelConfig().items.empty());

    Engine::LogCapture log;
    // The lookup by key differs from the getters: without a table it returns null and logs an
    // error with the key asked for.
    EXPECT_EQ(root.GetBaseAreaSetting(BaseAreaType::Normal, GameMode::Normal), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GetBaseAreaSetting (Normal_Normal)"));
}

TEST_F(MainManagerTablesTest, GettersHandOutTheTablesOwnMembersOfTheAuthoredData) {
    const char* dataDir = std::getenv("QUARN_DATA_DIR");
    // The folder has to be set in the environment; without it the test fails and is not skipped.
    ASSERT_NE(dataDir, nullptr);
    const Game::GameDataTables tables = Game::GameDataTables::LoadFolder(dataDir);
    MainManager& root = Root();
    root.UseTables(tables);

    // Never copies: the very members of the tables held.
    EXPECT_EQ(&root.GachaLevelData(), &tables.gachaLevel->items);
    // Addresses are compared because equal content would also pass for a copy. Some getters hand
    // out a table's plain list, others a lookup built for a key, such as this one by event and
    // mode.
    EXPECT_EQ(&root.GameEventsSettings(), &tables.gameEvent->byEventAndMode);
    EXPECT_EQ(&root.BaseAreaSettings(), &tables.baseArea->byModeAndType);
    EXPECT_EQ(&root.AreaDifficulty(), &tables.areaDifficulty->byMode);
    EXPECT_EQ(&root.AngelRouletteData(), &tables.angelRoulette->items);
    EXPECT_EQ(&root.DevilData(), &tables.devil->items);
    EXPECT_EQ(&root.MerchantData(), &tables.merchantItem->items);
    EXPECT_EQ(&root.ScrollChanceData(), &tables.scrollChance->rows);
    EXPECT_EQ(&root.IngameLevelRequireExp(), &tables.ingameExp->requireExpList);
    EXPECT_EQ(&root.QuestList(), &tables.quest->QuestList());
    EXPECT_EQ(&root.QuestRewardList(), &tables.questReward->QuestRewardList());
    EXPECT_EQ(&root.SubChallengeSetting(), &tables.subChallenge->ByName());
    // Here the table itself is handed out, so its address is compared with the shared pointer's
    // target.
    EXPECT_EQ(&root.GoldUpgradeLevelConfig(), tables.goldUpgradeLevel.get());

    // The authored base areas cover every kind of the first story chapter.
    for (BaseAreaType kind : {BaseAreaType::Normal, BaseAreaType::Mix, BaseAreaType::Elite}) {
        const auto* rows = root.GetBaseAreaSetting(kind, GameMode::Normal);
        // Stops before the null pointer would be used and names the kind that has no rows.
        ASSERT_NE(rows, nullptr) << Game::ToString(kind);
        EXPECT_FALSE(rows->empty());
    }
}

}  // namespace
}  // namespace Quarn::Main
