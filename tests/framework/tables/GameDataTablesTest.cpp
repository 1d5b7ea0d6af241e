// Tests of the game-data tables' indexes and lookups, built from small JSON snippets.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "framework/tables/AngelRouletteConfigs.h"
#include "framework/tables/AreaDifficultyConfigs.h"
#include "framework/tables/BaseAreaConfigs.h"
#include "framework/tables/GameEventConfigs.h"
#include "framework/tables/MerchantItemConfigs.h"
#include "framework/tables/QuestConfig.h"
#include "framework/tables/QuestRewardConfig.h"
#include "framework/tables/ScrollChanceConfig.h"
#include "framework/tables/SubChallengeConfigs.h"

namespace {

using namespace Quarn::Game;
using Quarn::Main::GameMode;
using Quarn::Testing::TableFrom;

// Checks how rows read from JSON become grouped maps and level lookups. Each test writes a short
// snippet, loads it through TableFrom, then looks at the index that loading or the first access
// has built. The snippets mix repeated keys, missing members and uneven lists, since the tables
// differ in how they treat them: some join rows under one key, while the quest tables let the
// later row replace the earlier one. Two tests also capture the log or edit a table after loading.
TEST(AreaDifficultyConfigsTest, RowsOfOneModeAreJoinedInRowOrder) {
    auto table = TableFrom<AreaDifficultyConfigs>(R"({"items": [
        {"mode": "Hard", "difficulties": [1, 2]},
        {"mode": "Normal", "difficulties": [9]},
        {"mode": 1, "difficulties": [3]},
        {"mode": "Hell"}
    ]})");
    // The number 1 in the third row reads as the same mode as the text Hard, so its factor lands
    // behind 1 and 2 although a Normal row stands between them.
    EXPECT_EQ(table.byMode[GameMode::Hard], (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(table.byMode[GameMode::Normal], (std::vector<float>{9}));
    // The presence check has to come before the lookup below, because operator[] would insert an
    // empty list for a missing mode and hide the failure.
    ASSERT_TRUE(table.byMode.count(GameMode::Hell));
    EXPECT_TRUE(table.byMode[GameMode::Hell].empty()) << "a row without factors adds nothing";

    table.items.push_back({GameMode::Main, {7}});
    // Editing items does not touch the index, so it is rebuilt by hand. The rebuild must start
    // from an empty map; otherwise Hard would become 1, 2, 3, 1, 2, 3.
    table.OnAfterDeserialize();
    EXPECT_EQ(table.byMode[GameMode::Hard], (std::vector<float>{1, 2, 3}))
        << "a rebuild never keeps old entries twice";
    EXPECT_EQ(table.byMode[GameMode::Main], (std::vector<float>{7}));
}

TEST(BaseAreaConfigsTest, RowsAreGroupedUnderModeNameAndKind) {
    auto table = TableFrom<BaseAreaConfigs>(R"({"items": [
        {"Mode": "Normal", "BaseAreaType": "Mix", "AreaConfigName": "A", "Weight": 2},
        {"Mode": "Normal", "BaseAreaType": "Elite", "AreaConfigName": "B"},
        {"Mode": "Normal", "BaseAreaType": "Mix", "AreaConfigName": "C"},
        {"Mode": "C12", "BaseAreaType": "Normal", "AreaConfigName": "D"}
    ]})");
    // A and C share the key although the Elite row stands between them, and they keep their table
    // order inside the group. Using at() makes a missing key fail the test instead of adding an
    // empty group.
    ASSERT_EQ(table.byModeAndType.at("Normal_Mix").size(), 2u);
    EXPECT_EQ(table.byModeAndType.at("Normal_Mix")[0].AreaConfigName, "A");
    EXPECT_EQ(table.byModeAndType.at("Normal_Mix")[1].AreaConfigName, "C");
    EXPECT_EQ(table.byModeAndType.at("Normal_Elite")[0].AreaConfigName, "B");
    EXPECT_FLOAT_EQ(table.byModeAndType.at("Normal_Elite")[0].Weight, -1.0f) << "default weight";
    EXPECT_EQ(table.byModeAndType.at("C12_Normal")[0].AreaConfigName, "D");
    // Key builds the same mode, underscore and kind text that the index uses, so callers can look
    // up a group without spelling the format themselves.
    EXPECT_EQ(BaseAreaConfigs::Key(GameMode::Hard, "Elite"), "Hard_Elite");
    EXPECT_FALSE(table.byModeAndType.count("normal_mix")) << "keys are case-sensitive";
}

TEST(GameEventConfigsTest, KeyIsEventTypeUnderscoreModeText) {
    auto table = TableFrom<GameEventConfigs>(R"({"items": [
        {"EventType": "Angel", "GameMode": "Normal", "AreaConfigName": "A"},
        {"EventType": "Angel", "GameMode": "", "AreaConfigName": "B"},
        {"EventType": "Angel", "AreaConfigName": "C"},
        {"GameMode": "Hard", "AreaConfigName": "D"}
    ]})");
    // The key is joined from both texts even when one is absent: B has an empty mode and C has
    // none, so both fall under Angel_, and D without an event type falls under _Hard.
    EXPECT_EQ(table.byEventAndMode.at("Angel_Normal")[0].AreaConfigName, "A");
    ASSERT_EQ(table.byEventAndMode.at("Angel_").size(), 2u) << "a missing mode counts as empty";
    EXPECT_EQ(table.byEventAndMode.at("_Hard")[0].AreaConfigName, "D");
}

TEST(QuestTablesTest, MapsByIdLaterRowWinsAndRowsWithoutIdAreLeftOut) {
    auto quests = TableFrom<QuestConfig>(R"({"questList": [
        {"QuestID": "Login_Daily", "Milestones": [1], "typeName": "Day"},
        {"QuestID": "", "typeName": "Day"},
        {"typeName": "Week"},
        {"QuestID": "Login_Daily", "Milestones": [2], "typeName": "Week"}
    ]})");
    const auto& map = quests.QuestList();
    // Four rows leave one entry: two share an id, one has an empty id and one has none.
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at("Login_Daily").typeName, "Week");
    EXPECT_EQ(&quests.QuestList(), &map) << "built once, then returned as is";

    auto rewards = TableFrom<QuestRewardConfig>(R"({"rewardList": [
        {"QuestID": "A", "goalList": [1], "rewardIDList": ["Currency_Gold"], "rewardAmountList": [5]},
        {"QuestID": "A", "goalList": [2], "rewardIDList": ["Currency_Gem"], "rewardAmountList": [7]}
    ]})");
    ASSERT_EQ(rewards.QuestRewardList().size(), 1u);
    // The second row replaces the first as a whole; its reward is not merged with the earlier one.
    EXPECT_EQ(rewards.QuestRewardList().at("A").rewardIDList[0], "Currency_Gem");
}

TEST(QuestRewardConfigTest, ListsOfUnequalLengthAreCutToTheShortest) {
    Engine::LogCapture log;
    auto rewards = TableFrom<QuestRewardConfig>(R"({"rewardList": [
        {"QuestID": "A", "goalList": [1, 2, 3], "rewardIDList": ["X", "Y"], "rewardAmountList": [5, 6, 7]}
    ]})");
    const auto& row = rewards.rewardList.at(0);
    // The shortest list has two entries, so the third goal and the third amount are dropped. After
    // that an index valid for one list is valid for all three.
    EXPECT_EQ(row.goalList.size(), 2u);
    EXPECT_EQ(row.rewardAmountList.size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "test.json: rewardList[0]"));
}

TEST(SubChallengeConfigsTest, ByNameHasExactlyTheFourChallenges) {
    auto table = TableFrom<SubChallengeConfigs>(R"({
        "Sub1": [{"Hard": 3, "Rewards": [{"Key": "Currency_Gold", "Value": 500}],
                  "Skills": [{"Key": "EnemyAtkMulti", "Value": 10}]}],
        "Sub2": [{"Hard": 4}, {"Hard": 5}],
        "Sub4": []
    })");
    const auto& byName = table.ByName();
    // The four keys exist whatever the file holds: Sub3 is not in the snippet and Sub4 is an empty
    // list, so callers can use at() for any of the names.
    ASSERT_EQ(byName.size(), 4u);
    EXPECT_TRUE(byName.at("Sub3").empty()) << "a missing list is an empty one";
    EXPECT_EQ(byName.at("Sub2").size(), 2u);
    EXPECT_EQ(byName.at("Sub2")[1].Hard, 5) << "row i is challenge level i + 1";
    EXPECT_EQ(byName.at("Sub1")[0].Rewards[0].Key, "Currency_Gold");
    EXPECT_EQ(byName.at("Sub1")[0].Skills[0].Value, 10);
}

TEST(ScrollChanceConfigTest, FirstRowWhoseLevelIsAtLeastTheCurrentOne) {
    auto table = TableFrom<ScrollChanceConfig>(R"({"rows": [
        {"Level": 3, "EliteBoss": {"Rare": 0.4}},
        {"Level": 10, "EliteBoss": {"Rare": 0.6}}
    ]})");
    struct Case {
        int level;
        const char* expect;  // "3", "10" or none
    };
    // Level 4 is past the row for 3 and so takes the row for 10, while 11 is above the last row
    // and gets no row at all. A level equal to a row's own still uses that row. The first match is
    // the nearest one only while the rows are in rising order, which the shipped data is checked
    // for.
    for (const Case& c :
         {Case{1, "3"}, Case{3, "3"}, Case{4, "10"}, Case{10, "10"}, Case{11, nullptr}}) {
        const ScrollChanceData* row = table.RowForLevel(c.level);
        // A null expectation stands for no row; the other branch asserts the pointer before
        // reading through it.
        if (c.expect == nullptr) {
            EXPECT_EQ(row, nullptr) << c.level;
        } else {
            ASSERT_NE(row, nullptr) << c.level;
            EXPECT_EQ(std::to_string(row->Level), c.expect);
        }
    }
    EXPECT_FLOAT_EQ(table.rows[1].EliteBoss.Rare, 0.6f);
}

TEST(RowTablesTest, AngelRowsOfALevelAndMerchantCopies) {
    auto angel = TableFrom<AngelRouletteConfigs>(R"({"items": [
        {"angelLV": 1, "itemName": "A", "weight": 1},
        {"angelLV": 2, "itemName": "B", "weight": 1},
        {"angelLV": 1, "itemName": "C", "weight": 1}
    ]})");
    // Only the rows of the asked level come back, in table order, so C follows A directly with B
    // left out.
    auto rows = angel.RowsOfLevel(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->itemName, "A");
    EXPECT_EQ(rows[1]->itemName, "C");

    auto merchant = TableFrom<MerchantItemConfigs>(R"({"items": [
        {"merchantLV": 2, "itemName": "Game_Health", "itemAmount": 30, "price": 50, "position": 1,
         "weight": 2.5}]})");
    // The copy is changed first and the table read afterwards, which would expose shared storage.
    // The later checks make sure that the copy carries the other fields over too.
    MerchantItemData copy(merchant.items[0]);
    copy.price = 1;
    EXPECT_EQ(merchant.items[0].price, 50) << "the panel's copy never changes the table";
    EXPECT_EQ(copy.merchantLV, 2);
    EXPECT_EQ(copy.itemName, "Game_Health");
    EXPECT_EQ(copy.itemAmount, 30);
    EXPECT_EQ(copy.position, 1);
    EXPECT_FLOAT_EQ(copy.weight, 2.5f);
}

}  // namespace
