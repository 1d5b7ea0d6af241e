// The flag panel as the enhancement page opens it: leaf and stone prices, a bought level and
// the shortcut to every affordable level, the requirement lock, the maximum and the reset that
// gives back exactly what the levels cost.
#include <gtest/gtest.h>

#include "economy/flag/FlagItem.h"
#include "economy/flag/UIEnhanceFlag.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "tests/economy/progression/ProgressionFixture.h"

namespace Quarn::Testing {
namespace {

using Lobby::FlagItem;

// The tests address rows by position: 0 is Health, 1 is CritRate, which stays locked until Health
// reaches level 5, and 2 is CritDmgMulti. Reordering the authored flags would break them.
class FlagPanelTest : public ProgressionFixture {
protected:
    Lobby::UIEnhanceFlag& Open() {
        return OpenBy<Lobby::UIEnhanceFlag>("EnhanceButton", "FlagButton");
    }
    // Uses at(), so a missing row throws instead of reading past the end.
    static FlagItem& Row(Lobby::UIEnhanceFlag& panel, std::size_t i) {
        return *panel.m_flagItems.at(i);
    }
};

// The level given is the one already held, and the price is for the step to the next. From 9, 19
// and 29 the next level is a multiple of ten and costs a tenth of it in stones: 1, 2 and 3. Early
// leaf steps are base plus grow for each level reached, so level 8 costs 10 + 9 x 5 = 55. Past the
// first ten this no longer fits: level 10 costs 60, not 65.
TEST(FlagPriceTest, EveryTenthStepCostsStonesAndTheOthersLeavesByTheFormula) {
    Game::EnhanceFlagConfig::FlagData row;
    row.costBase = 10;
    row.costGrow = 5;
    struct Case {
        int level;
        const char* currency;
        int amount;
    };
    const Case cases[] = {{0, "Currency_FlagLeaf", 15},  {8, "Currency_FlagLeaf", 55},
                          {9, "Currency_FlagStone", 1},  {10, "Currency_FlagLeaf", 60},
                          {19, "Currency_FlagStone", 2}, {25, "Currency_FlagLeaf", 220},
                          {29, "Currency_FlagStone", 3}};
    for (const Case& c : cases) {
        const auto [currency, amount] = FlagItem::StepPrice(row, c.level);
        EXPECT_EQ(currency, c.currency) << c.level;
        EXPECT_EQ(amount, Framework::Decimal(c.amount)) << c.level;
    }
    row.costBase = 15;
    row.costGrow = 7;  // halved downward: 7 / 2 = 3
    // Comes to 15 + 14 + 60 = 89. Halving 7 without rounding would give 99, so the odd growth
    // value exposes a change to fractional division.
    EXPECT_EQ(FlagItem::StepPrice(row, 10).second, Framework::Decimal(15 + 2 * 1 * 7 + 20 * 3));
}

TEST_F(FlagPanelTest, ALevelBoughtOffersTheRestAndTheShortcutBuysEveryAffordableLevel) {
    Enter([](Common::GameSave& save) {
        save.Currency_FlagLeaf.Set(1000, "Test");
        save.Currency_FlagStone.Set(1, "Test");
    });
    Lobby::UIEnhanceFlag& panel = Open();
    ASSERT_EQ(panel.m_flagItems.size(), 3u) << "one row per authored flag";
    EXPECT_FALSE(panel.IsResetEnabled()) << "nothing to reset yet";
    EXPECT_TRUE(panel.m_RestButtonEffect->ActiveSelf());
    FlagItem& health = Row(panel, 0);
    FlagItem& critRate = Row(panel, 1);
    EXPECT_EQ(health.m_flagConfig.abilityName, "Health");
    EXPECT_TRUE(critRate.m_lock->ActiveSelf())
        << "the critical rate flag waits for the health flag";
    EXPECT_EQ(critRate.m_lockInfo->GetText(), "Reach Health Lv. 5 to unlock");
    EXPECT_EQ(health.m_nextLevelText->GetText(), "Lv. 10: Health from gates +20%");

    health.m_btnUpgrade->Click();
    driver->RunFrames(1);
    EXPECT_EQ(Save().Flags.GetValueOrDefault("Health", 0), 1);
    EXPECT_EQ(Save().Currency_FlagLeaf.Value(), 1000 - 15);
    EXPECT_TRUE(panel.IsResetEnabled());
    ASSERT_TRUE(health.m_upgradeToMaxBtn->ActiveSelf()) << "the next level is affordable";
    // The walk goes step by step with the current balance. The one stone pays the step from 9, and
    // the step from 19 would need two, so the result lies between 11 and 19.
    const int reach = health.GetCanUpgradeLevel();
    EXPECT_GT(reach, 10) << "one stone buys the step from 9";
    EXPECT_NE(health.m_upgradeToMaxTxt->GetText().find("Lv. " + std::to_string(reach)),
              std::string::npos);

    // Covers only the steps from level 1 to reach, since the first level was paid separately with
    // 15 leaves. Entry 0 is the leaf part.
    const auto costs = health.m_flagConfig.GetTotalCost(1, reach);
    health.OnClickUpgradeToMax();
    driver->RunFrames(1);
    EXPECT_EQ(Save().Flags.GetValueOrDefault("Health", 0), reach);
    EXPECT_EQ(Save().Currency_FlagLeaf.Value(), 1000 - 15 - costs.at(0)->ItemAmount().ToInt64());
    EXPECT_EQ(Save().Currency_FlagStone.Value(), 0);
    EXPECT_FALSE(critRate.m_lock->ActiveSelf()) << "a requirement reached unlocks at once";
    EXPECT_GE(Count("UpdateCurrencyButtonText"), 1);
    // When no step can be paid, the method returns the current level, not zero.
    EXPECT_EQ(health.GetCanUpgradeLevel(), reach) << "nothing further is affordable";
}

// Steps are bought strictly in order. Five stones would cover the step from 9, but level 8 comes
// first and needs 55 leaves that are not there, so the answer stays 8.
TEST_F(FlagPanelTest, TheShortcutStopsAtTheFirstLevelItCannotPayAndTheMaximumIsGrey) {
    Enter([](Common::GameSave& save) {
        save.Flags.Set("Health", 8);  // next: 55 leaves
        save.Flags.Set("CritDmgMulti", 30);
        save.Currency_FlagLeaf.Set(0, "Test");
        save.Currency_FlagStone.Set(5, "Test");
    });
    Lobby::UIEnhanceFlag& panel = Open();
    EXPECT_EQ(Row(panel, 0).GetCanUpgradeLevel(), 8) << "the stones wait behind a leaf level";
    FlagItem& critDamage = Row(panel, 2);
    EXPECT_EQ(critDamage.m_btnUpgrade->buyButtonSetting->buttonText, "Lv. 30\n(Max)");
    EXPECT_FALSE(critDamage.m_btnUpgrade->IsButtonAvailable());
    EXPECT_EQ(critDamage.m_nextLevelText->GetText(), "All milestones reached");
    // A press on the greyed button must change nothing, so the level is read again from the save
    // below.
    critDamage.m_btnUpgrade->Click();
    driver->RunFrames(1);
    EXPECT_EQ(Save().Flags.GetValueOrDefault("CritDmgMulti", 0), 30);
    EXPECT_FALSE(critDamage.m_upgradeToMaxBtn->ActiveSelf());
}

// The refund must equal the sum of the individual step prices, whichever way the levels were
// bought. Both flags cross a stone level, so both currencies are tested.
TEST_F(FlagPanelTest, AResetGivesBackExactlyWhatEveryLevelCost) {
    Enter([](Common::GameSave& save) {
        save.Currency_FlagLeaf.Set(5000, "Test");
        save.Currency_FlagStone.Set(10, "Test");
    });
    Lobby::UIEnhanceFlag& panel = Open();
    // Bought level by level and in one step, across stone levels, on two flags.
    for (int i = 0; i < 12; ++i) {
        // Twelve presses take Health from 0 to 12, including the stone step from 9. A frame runs
        // after each so the row can show its next price before the following press.
        Row(panel, 0).m_btnUpgrade->Click();
        driver->RunFrames(1);
    }
    // Has to follow the Health purchases, because this row is locked until Health is at level 5.
    Row(panel, 1).OnClickUpgradeToMax();
    driver->RunFrames(1);
    ASSERT_EQ(Save().Flags.GetValueOrDefault("Health", 0), 12);
    // More than 9 proves that a stone step was bought here too. With the leaf check below, it
    // keeps the refund from passing merely because nothing was spent.
    ASSERT_GT(Save().Flags.GetValueOrDefault("CritRate", 0), 9);
    ASSERT_LT(Save().Currency_FlagLeaf.Value(), 5000);

    panel.OnReset();
    driver->RunFrames(3);
    EXPECT_EQ(Save().Currency_FlagLeaf.Value(), 5000);
    EXPECT_EQ(Save().Currency_FlagStone.Value(), 10);
    // The default of -1 makes a missing entry fail: a reset must leave the flag stored at level 0.
    EXPECT_EQ(Save().Flags.GetValueOrDefault("Health", -1), 0);
    EXPECT_EQ(Save().Flags.GetValueOrDefault("CritRate", -1), 0);
    EXPECT_FALSE(panel.IsResetEnabled());
    EXPECT_NE(DialogTitled("Refund"), nullptr);
    EXPECT_TRUE(Row(panel, 1).m_lock->ActiveSelf()) << "the requirement is gone again";

    // A second reset in a row must not pay the refund again, as both levels are now 0.
    panel.OnReset();  // nothing left to reset: nothing is given
    driver->RunFrames(1);
    EXPECT_EQ(Save().Currency_FlagLeaf.Value(), 5000);
}

}  // namespace
}  // namespace Quarn::Testing
