// Tests of the enhancement tables' cost and choice rules.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "engine/core/Random.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/tables/GoldUpgradeLevelConfig.h"
#include "framework/tables/TalentConfig.h"

namespace {

using namespace Quarn::Game;
using Quarn::Common::GameSave;
using Quarn::Testing::TableFrom;

// Pins the arithmetic of upgrade prices and the rules that pick which gold ability is raised next.
// Flag costs are checked per level and as totals over a range, with CostText turning the item list
// into one comparable string. The gold tests set levels in a save, ask the table for candidates,
// then draw a target from them by weight; the levels' total feeds both steps. The remaining tests
// read small JSON tables and check lookups, defaults and the correction of a bad value.
EnhanceFlagConfig::FlagData Flag(std::int32_t costBase, std::int32_t costGrow) {
    EnhanceFlagConfig::FlagData flag;
    flag.costBase = costBase;
    flag.costGrow = costGrow;
    return flag;
}

// Joins the items in list order, so a changed order fails the comparison as well as a changed
// amount. An empty list gives an empty string, which is how the cases below express that nothing
// is charged.
std::string CostText(const std::vector<std::shared_ptr<Quarn::Common::QuarnItem>>& items) {
    std::string text;
    for (const auto& item : items) {
        text += item->ItemName() + "=" + item->ItemAmount().ToString() + ";";
    }
    return text;
}

TEST(FlagCostTest, LeafCostFollowsTheFormula) {
    struct Case {
        std::int32_t base, grow, level, cost;
    };
    // The expected costs rise by costGrow per level up to level 9 and by twice that from 10 to 19:
    // 220 at level 10 plus nine steps of 20 is 400. The last case fixes the integer division:
    // halving 7 first gives 14 + 60 = 74, while multiplying first would give 84.
    const Case cases[] = {
        {100, 10, 0, 110},  {100, 10, 8, 190},       {100, 10, 9, 200}, {100, 10, 10, 220},
        {100, 10, 19, 400}, {0, 7, 10, 14 + 20 * 3},  // the third term uses 7 / 2 = 3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Flag(c.base, c.grow).GetUpgradeCost(c.level), c.cost) << c.level;
    }
}

TEST(FlagCostTest, TotalCostChargesStonesEveryTenthLevel) {
    auto flag = Flag(100, 10);
    struct Case {
        std::int32_t from, to;
        std::string cost;
    };
    // From 0 to 11, the leaf costs of levels 0 to 8 add up to 1350 and level 10 adds 220, which
    // makes 1570. The step from 9 to 10 costs a stone and no leaves. An equal or reversed range
    // charges nothing.
    const Case cases[] = {
        {0, 11, "Currency_FlagLeaf=1570;Currency_FlagStone=1;"},
        {9, 10, "Currency_FlagStone=1;"},
        {19, 20, "Currency_FlagStone=2;"},
        {0, 1, "Currency_FlagLeaf=110;"},
        {5, 5, ""},
        {7, 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CostText(flag.GetTotalCost(c.from, c.to)), c.cost) << c.from << ".." << c.to;
    }
}

class GoldChoiceTest : public ::testing::Test {
protected:
    void SetLevels(std::int32_t a, std::int32_t b) {
        save.EnhanceGold.Set("A", a);
        save.EnhanceGold.Set("B", b);
    }

    EnhanceGoldConfig table = TableFrom<EnhanceGoldConfig>(R"({"enhanceDatas": [
        {"ability": "A", "value": 5, "maxLevel": 10, "chance": {"firstLevel": 1, "everyNLevel": 3}},
        {"ability": "B", "value": 2, "maxLevel": 10, "chance": {"firstLevel": 1, "everyNLevel": 3}},
        {"ability": "Late", "value": 1, "maxLevel": 10, "chance": {"firstLevel": 20, "everyNLevel": 3}}
    ]})");
    GameSave save;
};

TEST_F(GoldChoiceTest, CandidatesAreBelowMaxAndPastTheirFirstLevel) {
    SetLevels(0, 2);
    EXPECT_EQ(table.GetCandidates(save), (std::vector<int>{0, 1}));
    // At level 10 of 10 the row drops out, although the higher total would otherwise favour it.
    save.EnhanceGold.Set("B", 10);
    EXPECT_EQ(table.GetCandidates(save), (std::vector<int>{0})) << "B is at its max";
    save.EnhanceGold.Set("Other", 7);  // counts toward the total though no row names it
    save.EnhanceGold.Set("B", 2);
    EXPECT_EQ(table.GetCandidates(save), (std::vector<int>{0, 1})) << "total 9: Late needs 19";
    save.EnhanceGold.Set("Other", 17);
    EXPECT_EQ(table.GetCandidates(save), (std::vector<int>{0, 1, 2})) << "total 19 + 1 = 20";
}

TEST_F(GoldChoiceTest, AnUnraisedRowOutweighsTheRest) {
    SetLevels(0, 2);  // B weighs max(((3 - ((3*2+1) - 3)) * 100) / 3, 0) = 0
    // With B's weight at 0 the result may not depend on the draw, so many seeds must agree.
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Engine::Random random(seed);
        EXPECT_EQ(table.GetUpgradeTargetIdx({0, 1}, save, random), 0) << seed;
    }
}

TEST_F(GoldChoiceTest, ARowPastItsDuePointWinsOverOneShortOfIt) {
    // The total is 5, so the next raise is number 6. A is due at 3*1+1 = 4 and is 2 past it,
    // giving (3+2)*100/3; B is due at 13 and is 7 short, giving (3-7)*100/3.
    SetLevels(1, 4);  // A weighs 166.67, B clamps from -133.33 to 0
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Engine::Random random(seed);
        EXPECT_EQ(table.GetUpgradeTargetIdx({0, 1}, save, random), 0) << seed;
    }
}

TEST_F(GoldChoiceTest, BothRaisedRowsShareTheDrawByWeight) {
    SetLevels(2, 2);  // total 4: both weigh ((3 - (7 - 5)) * 100) / 3 = 33.3
    Engine::Random random(11);
    int firsts = 0;
    // The save stays the same between draws, so each has an even chance. The spread of 4000 such
    // draws is about 32, which leaves the tolerance of 200 wide, and the fixed seed makes the
    // count repeatable.
    for (int i = 0; i < 4000; ++i) {
        firsts += table.GetUpgradeTargetIdx({0, 1}, save, random) == 0 ? 1 : 0;
    }
    EXPECT_NEAR(firsts, 2000, 200);
}

TEST_F(GoldChoiceTest, AllZeroWeightsChooseTheFirstAndNoCandidatesGiveMinusOne) {
    SetLevels(4, 4);  // total 8: both weigh ((3 - (13 - 9)) * 100) / 3 < 0 -> 0
    Engine::Random random(5);
    // The candidates are given in reverse to show that the result is the row index of the first
    // entry, 1, and not its position in the list, 0.
    EXPECT_EQ(table.GetUpgradeTargetIdx({1, 0}, save, random), 1);
    EXPECT_EQ(table.GetUpgradeTargetIdx({}, save, random), -1);
}

TEST(EnhanceGoldConfigTest, UnitNameAndAZeroSpacingIsRefused) {
    Engine::LogCapture log;
    auto table = TableFrom<EnhanceGoldConfig>(R"({"enhanceDatas": [
        {"ability": "CritRate", "value": 0.002, "chance": {"firstLevel": 1, "everyNLevel": 0}},
        {"localizationKey": "Enhance_Atk", "ability": "Attack", "value": 5},
        {"ability": "CritRate", "value": 9}
    ]})");
    EXPECT_FLOAT_EQ(table.FindAbilityUnit("CritRate"), 0.002f) << "the first row wins";
    EXPECT_FLOAT_EQ(table.FindAbilityUnit("Nothing"), 0.0f);
    EXPECT_EQ(table.enhanceDatas[0].DisplayName(), "Ability_CritRate");
    EXPECT_EQ(table.enhanceDatas[1].DisplayName(), "Enhance_Atk");
    // The spacing is a divisor in the weight formula, so a zero is replaced by 1 on load and noted
    // with the row's path.
    EXPECT_FLOAT_EQ(table.enhanceDatas[0].chance.everyNLevel, 1.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "enhanceDatas[0].chance"));
}

TEST(GoldUpgradeLevelConfigTest, GridCellsMapToRankLayerAndColumn) {
    auto table = TableFrom<GoldUpgradeLevelConfig>(R"({"items": [
        {"ID": "a", "Rank": 1, "Layer": 0, "Pos": 1},
        {"ID": "b", "Rank": 2, "Layer": 1, "Pos": 2},
        {"ID": "c", "Rank": 2, "Layer": 1, "Pos": 2}
    ]})");
    // The expected cells fit row = (Rank - 1) * 4 + Layer, so rank 2, layer 1 lies in row 4 + 1 =
    // 5, and Pos is the column.
    ASSERT_NE(table.GetConfig(5, 2), nullptr);
    EXPECT_EQ(table.GetConfig(5, 2)->ID, "b") << "row 5 is rank 2, layer 1; the first row wins";
    EXPECT_EQ(table.GetConfig(0, 1)->ID, "a");
    EXPECT_EQ(table.GetConfig(0, 0), nullptr) << "an empty cell";
    EXPECT_EQ(table.GetConfig(4, 2), nullptr);
}

TEST(TalentConfigTest, ReadsBuffsAndMilestones) {
    auto talent = TableFrom<TalentConfig>(R"({
        "requirementTalent": "Talent_Attack", "requirementLevel": 3, "talentKey": "Talent_Health",
        "maxLevel": 10, "generalAbility": [{"key": "Health", "value": 30}],
        "levelAbility": [{"level": 5, "buff": {"key": "DefMultiplier", "value": 0.95}}]
    })");
    EXPECT_EQ(talent.requirementTalent, "Talent_Attack");
    EXPECT_EQ(talent.requirementLevel, 3);
    // The size is asserted first because the next line would index an empty list if reading had
    // failed.
    ASSERT_EQ(talent.generalAbility.size(), 1u);
    EXPECT_EQ(talent.generalAbility[0].key, "Health");
    ASSERT_EQ(talent.levelAbility.size(), 1u);
    EXPECT_EQ(talent.levelAbility[0].level, 5);
    EXPECT_FLOAT_EQ(talent.levelAbility[0].buff.value, 0.95f);
}

}  // namespace
