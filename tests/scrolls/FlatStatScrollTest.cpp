// Flat stat scrolls: each class changes its attributes by its rule on a grant and gives them
// back on removal; nothing happens outside a run.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"
#include "run/PlayerData.h"
#include "scrolls/families/FlatStatScroll.h"
#include "tests/scrolls/ScrollRunFixture.h"

namespace Quarn::Game::Testing {
namespace {

// Builds flat stat scrolls by class name, grants and removes them, and compares the player's
// attributes before and after. Some tests go through the manager, others call OnTrigger and Remove
// directly to control the number of grants taken back. Get lets the table test read attributes by
// name: a float attribute gives its value, and a name of another type is read as an integer and
// converted. A scroll needs its gameManager and keyValueBase set before the first grant, since the
// tests' expected amounts follow from them.
float Get(PlayerData& sheet, const std::string& key) {
    PlayerData::FieldRef ref = PlayerData::Fields().RefByName(sheet, key);
    if (auto** f = std::get_if<Framework::PlayerAttribute<float>*>(&ref)) {
        return (*f)->Value();
    }
    return static_cast<float>(sheet.GetIntValue(key));
}

// A change need not equal v: LastStandScroll takes 0.8 from HealRate at v = 0.2. The test grants
// twice, so that row must end 1.6 lower.
struct Case {
    const char* className;
    std::vector<std::pair<const char*, float>> changes;  // per grant, with v = 0.2
};

class FlatStatScrollTest : public ScrollRunTest {};

TEST_F(FlatStatScrollTest, EveryClassChangesAndGivesBackItsAttributes) {
    const std::vector<Case> cases = {
        {"CritBoostScroll", {{"CritRate", 0.2f}}},
        {"PreciseCritScroll", {{"CritRate", 0.2f}}},
        {"ExtremeCritDamageScroll", {{"CritDmgMulti", 0.2f}}},
        {"LethalBoostScroll", {{"CritDmgMulti", 0.2f}}},
        {"LastStandScroll", {{"HealRate", -0.8f}, {"CritDmgMulti", 0.2f}}},
        {"NoCritBulletScroll",
         {{"NormalAtk_FinalAtkMultiplier", 0.2f},
          {"Skill_FinalAtkMultiplier", 0.2f},
          {"CritRate", -0.1f}}},
        {"DefenseShieldScroll", {{"DefMultiplier", 0.2f}}},
        {"BodyReinforceScroll", {{"HealRate", 0.2f}}},
        {"HurtBothScroll",
         {{"DefMultiplier", 1.0f},
          {"NormalAtk_FinalAtkMultiplier", 0.2f},
          {"Skill_FinalAtkMultiplier", 0.2f}}},
        {"AttackPowerUpScroll",
         {{"NormalAtk_FinalAtkMultiplier", 0.2f}, {"Skill_FinalAtkMultiplier", 0.2f}}},
        {"FinalDmgBoostScroll",
         {{"NormalAtk_FinalAtkMultiplier", 0.2f}, {"Skill_FinalAtkMultiplier", 0.2f}}},
        {"WildPowerScroll",
         {{"NormalAtk_FinalAtkMultiplier", 0.2f}, {"Skill_FinalAtkMultiplier", 0.2f}}},
        {"ExpBonusScroll", {{"ExtraExpMulti", 0.2f}}},
        {"BossDoubleExpScroll", {{"ExtraBossExpMulti", 0.2f}}},
        {"WealthBoostScroll", {{"ExtraGoldMulti", 0.2f}}},
        {"TreasureExtraDropScroll", {{"ExtraDropChestChance", 0.2f}}},
        {"ChestSpawnScroll", {{"ExtraChestMonsterDoubleChance", 0.2f}}},
    };
    StartRun();
    MakeManager();
    PlayerData& sheet = run->m_PlayerData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // The class picks the rule, and the second argument is the scroll's own name, made
        // different here so that the two can't be confused.
        auto scroll = MakeFlatStatScroll(c.className, std::string("Test") + c.className);
        ASSERT_NE(scroll, nullptr);
        scroll->gameManager = run;
        scroll->keyValueBase = 0.2f;
        // The limit matches the two grants made below.
        scroll->maxGetAmount = 2;
        // All rows share one player sheet, so the starting values are read anew for each row, in
        // the same order as c.changes, and the later loops pair them by index.
        std::vector<float> before;
        for (const auto& [key, delta] : c.changes) {
            before.push_back(Get(sheet, key));
        }
        manager->TriggerScroll(scroll.get());
        manager->TriggerScroll(scroll.get());
        // Two grants must add up linearly: CritBoostScroll ends 0.4 higher. Negative changes
        // aren't clamped here, so NoCritBulletScroll must take CritRate a full 0.2 below its
        // start.
        for (std::size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_NEAR(Get(sheet, c.changes[i].first), before[i] + 2 * c.changes[i].second, 1e-5f)
                << c.changes[i].first;
        }
        // One call takes back both grants, since the values must return to the start and not to
        // one grant above it.
        manager->RemoveEvent(scroll.get());
        for (std::size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_NEAR(Get(sheet, c.changes[i].first), before[i], 1e-5f) << c.changes[i].first;
        }
    }
}

TEST_F(FlatStatScrollTest, TradeScrollsMultiplyAndTruncate) {
    StartRun();
    MakeManager();
    PlayerData& sheet = run->m_PlayerData();
    auto discount = MakeFlatStatScroll("DiscountTradeScroll", "DiscountTradeScroll");
    discount->gameManager = run;
    discount->keyValueBase = 0.1f;
    // Each grant multiplies by 1 + v, so two at 0.1 give 1.1 * 1.1 = 1.21, where adding would give
    // 1.2. Remove(2) divides the same factor out twice.
    discount->OnTrigger();
    discount->OnTrigger();
    EXPECT_NEAR(sheet.Trade_DiscountMultiplier.Value(), 1.21f, 1e-5f);
    discount->Remove(2);
    EXPECT_NEAR(sheet.Trade_DiscountMultiplier.Value(), 1.0f, 1e-5f);

    auto extra = MakeFlatStatScroll("ExtraTradeScroll", "ExtraTradeScroll");
    extra->gameManager = run;
    // The fraction is cut at each grant: 1.9 counts as 1, so two grants give 2. Cutting the sum
    // 3.8 instead would give 3.
    extra->keyValueBase = 1.9f;
    extra->OnTrigger();
    extra->OnTrigger();
    EXPECT_EQ(sheet.Trade_ExtraItems.Value(), 2);
    extra->Remove(2);
    EXPECT_EQ(sheet.Trade_ExtraItems.Value(), 0);
    // A removal of zero grants must leave the count alone.
    extra->Remove(0);
    EXPECT_EQ(sheet.Trade_ExtraItems.Value(), 0);
}

TEST_F(FlatStatScrollTest, ADiscountOfMinusOneIsRefusedRatherThanBreakingThePrices) {
    StartRun();
    MakeManager();
    PlayerData& sheet = run->m_PlayerData();
    const float before = sheet.Trade_DiscountMultiplier.Value();
    auto discount = MakeFlatStatScroll("DiscountTradeScroll", "BrokenDiscount");
    discount->gameManager = run;
    discount->keyValueBase = -1.0f;  // 1 + v = 0: multiplied in, it could never be divided out
    // The capture has to exist before the grant, which is when the error is logged.
    Engine::LogCapture log;
    discount->OnTrigger();
    EXPECT_EQ(sheet.Trade_DiscountMultiplier.Value(), before);
    // The refused grant left no factor behind, so its removal must not divide: by 0 it would give
    // an infinite or NaN price. The value was never touched, which is why the comparisons are
    // exact.
    discount->Remove(1);
    EXPECT_TRUE(std::isfinite(sheet.Trade_DiscountMultiplier.Value()));
    EXPECT_EQ(sheet.Trade_DiscountMultiplier.Value(), before);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Scroll BrokenDiscount: factor 0"));
}

TEST_F(FlatStatScrollTest, FateStrikeClampsAtTheGrantAndItsRemovalGivesBackWhatEachGrantTook) {
    StartRun();
    PlayerData& sheet = run->m_PlayerData();
    auto fate = MakeFlatStatScroll("FateStrikeScroll", "FateStrikeScroll");
    fate->gameManager = run;
    fate->keyValueBase = 0.5f;
    const float critDamage = sheet.CritDmgMulti.Value();
    // A known start makes the clamp visible: the first grant takes 0.3 from 0.5, the second would
    // take 0.3 again but finds only 0.2.
    sheet.CritRate.SetValue(0.5f);
    fate->OnTrigger();
    EXPECT_NEAR(sheet.CritRate.Value(), 0.2f, 1e-6f);
    EXPECT_NEAR(sheet.CritDmgMulti.Value(), critDamage + 0.5f, 1e-6f);
    fate->OnTrigger();
    EXPECT_EQ(sheet.CritRate.Value(), 0.0f) << "the second grant is clamped at 0";
    EXPECT_NEAR(sheet.CritDmgMulti.Value(), critDamage + 1.0f, 1e-6f);
    // The latest grant is given back first, so this returns 0.2, not 0.3. CritDmgMulti has no
    // clamp and loses a plain 0.5.
    fate->Remove(1);
    EXPECT_NEAR(sheet.CritRate.Value(), 0.2f, 1e-6f) << "the clamped grant took only 0.2";
    EXPECT_NEAR(sheet.CritDmgMulti.Value(), critDamage + 0.5f, 1e-6f);
    // The new grant again takes the 0.2 that is left, so removing two returns 0.2 + 0.3 and
    // restores 0.5.
    fate->OnTrigger();
    fate->Remove(2);
    EXPECT_NEAR(sheet.CritRate.Value(), 0.5f, 1e-6f) << "two grants removed, two given back";
    EXPECT_NEAR(sheet.CritDmgMulti.Value(), critDamage, 1e-6f);
    // Asking for more removals than there are recorded grants changes nothing.
    fate->Remove(1);
    EXPECT_NEAR(sheet.CritRate.Value(), 0.5f, 1e-6f) << "nothing left to give back";

    // Here even the first grant is clamped: it takes 0.1 and must return 0.1, not its usual 0.3.
    sheet.CritRate.SetValue(0.1f);
    fate->OnTrigger();
    EXPECT_EQ(sheet.CritRate.Value(), 0.0f);
    fate->Remove(1);
    EXPECT_NEAR(sheet.CritRate.Value(), 0.1f, 1e-6f) << "the removal remembers the clamp";
    fate->OnTrigger();
    // The reset forgets what the grants took but doesn't touch the sheet, so CritRate stays at 0
    // and the removal below has nothing to return.
    fate->ResetValue();
    fate->Remove(1);
    EXPECT_EQ(sheet.CritRate.Value(), 0.0f) << "a new run's removal knows no old grant";
}

TEST_F(FlatStatScrollTest, NothingChangesOutsideARun) {
    auto crit = MakeFlatStatScroll("CritBoostScroll", "CritBoostScroll");
    crit->gameManager = run;
    crit->keyValueBase = 0.05f;
    crit->OnTrigger();  // no run manager: must not throw or touch anything
    crit->Remove(1);
    // The run starts only after the grant and the removal, and its sheet must show the untouched
    // 0.
    StartRun();
    EXPECT_EQ(run->m_PlayerData().CritRate.Value(), 0.0f);
    // An unknown class gives null instead of a default scroll, so callers have to check the
    // result.
    EXPECT_EQ(MakeFlatStatScroll("NoSuchScroll", "NoSuchScroll"), nullptr);
}

}  // namespace
}  // namespace Quarn::Game::Testing
