// The bonuses that boss deaths, kills and new areas build up to their caps, the heals on kills,
// what the bonuses do to the next hits, and their restore from a resumed run's numbers.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/events/BusEvents.h"
#include "run/buffs/TempBuffManager.h"
#include "run/formula/GameFormula.h"
#include "run/world/AreaEvents.h"
#include "scrolls/bonus/StackingScrolls.h"
#include "tests/scrolls/bonus/DamageScrollFixture.h"

namespace Quarn::Game::DamageTest {
namespace {

class StackingScrollTest : public DamageScrollFixture {
protected:
    /// A kill by the hero's own weapon of that origin: an enemy of 1 health ahead in its reach,
    /// stepped until that weapon's hit fells it (its spawner then takes it back into its pool).
    void KillWith(DamageOrigin origin, float ahead = 3.0f) {
        BaseEnemy& weak = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1, ahead);
        ASSERT_TRUE(driver.RunUntil([&] { return weak.IsDead(); }, 1800)) << "nothing felled it";
        const std::vector<ChainTest::Hit> felled = HitsOf(origin, &weak);
        ASSERT_FALSE(felled.empty()) << "felled by another weapon";
    }
    void ArrowKill(float ahead = 3.0f) { KillWith(DamageOrigin::Arrow, ahead); }
};

// Builds stacking bonuses mostly by firing the run's death, kill and area events by hand, then
// reads the stack from the scroll, its effect from the hero's sheet and often the damage of a real
// hit. A scroll's value is set before it is granted, since it fixes the step or the cap. Restores
// call LoadRecover without a grant, so those tests first give the scroll its gameManager
// themselves. A reset empties the stacks and ends the listening. The frame count here turns the
// seconds of a kill streak into frames to play.
constexpr int kFramesPerSecond = 60;

TEST_F(StackingScrollTest, BossDeathsBuildTheBountyUpToItsCap) {
    auto& bounty = WithValue<BountyHunterScroll>("BountyHunter", 0.12f);
    Grant("BountyHunter");
    BaseEnemy& boss = SpawnKind(EnemyType::NormalBoss);
    const float pet = Sheet().Pet_DmgMultiplier.Value();
    std::vector<float> reached;
    for (int i = 0; i < 4; ++i) {
        KillBoss(SpawnBoss(i % 2 == 0 ? EnemyType::NormalBoss : EnemyType::LevelBoss));
        reached.push_back(bounty.currentMultiplier);
    }
    EXPECT_NEAR(reached[0], 0.05f, 1e-6f);
    EXPECT_NEAR(reached[1], 0.10f, 1e-6f);
    EXPECT_NEAR(reached[2], 0.12f, 1e-6f);
    EXPECT_NEAR(reached[3], 0.12f, 1e-6f);
    EXPECT_NEAR(Sheet().Skill_DmgMultiplier.Value(), 1.12f, 1e-6f);
    EXPECT_NEAR(Sheet().Pet_DmgMultiplier.Value(), pet + 0.12f, 1e-6f);
    EXPECT_NEAR(Sheet().NormalAtk_DmgMultiplier.Value(), 1.12f, 1e-6f);
    EXPECT_EQ(NextHit(boss), 112);
}

TEST_F(StackingScrollTest, BossDeathsStackCritDamageToTheCapAndNoFurther) {
    auto& stack = WithValue<BossCritDmgStackScroll>("BossCritDmgStack", 0.1f);
    stack.addCritDmgStep = 0.03f;
    Grant("BossCritDmgStack");
    BaseEnemy& boss = SpawnKind(EnemyType::EliteBoss);
    const std::vector<float> steps{0.03f, 0.06f, 0.09f, 0.1f, 0.1f};
    for (float expected : steps) {
        KillBoss(SpawnBoss(EnemyType::EliteBoss));
        EXPECT_NEAR(stack.curAddValue, expected, 1e-6f);
    }
    EXPECT_NEAR(Sheet().CritDmgMulti.Value(), 0.35f, 1e-6f);
    AllCrits();
    EXPECT_EQ(NextHit(boss), 135);
}

TEST_F(StackingScrollTest, NewAreasRaiseSwordAndArrowDamageUpToTheCap) {
    auto& expert = WithValue<DungeonExpertScroll>("DungeonExpert", 0.3f);
    Grant("DungeonExpert");
    for (int i = 0; i < 8; ++i) {
        Bus::Send<Bus::TriggerNextArea>(nullptr);
    }
    EXPECT_NEAR(expert.currentMultiplier, 0.3f, 1e-6f);
    // The sheet is checked beside the scroll's own number, because a stack held at its cap could
    // still go on adding to the sheet with every area.
    EXPECT_NEAR(Sheet().Skill_DmgMultiplier.Value(), 1.3f, 1e-5f) << "nothing past the cap";
    EXPECT_NEAR(Sheet().NormalAtk_DmgMultiplier.Value(), 1.3f, 1e-5f);
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy);
    EXPECT_EQ(NextHit(enemy), 130);
    scrolls->RemoveEvent("DungeonExpert");
    Bus::Send<Bus::TriggerNextArea>(nullptr);
    EXPECT_NEAR(Sheet().Skill_DmgMultiplier.Value(), 1.3f, 1e-5f) << "kept, but no longer grows";
}

TEST_F(StackingScrollTest, KillsSharpenTheDoubleEdgeAndTheHeroTakesMore) {
    auto& blade = WithValue<DoubleEdgeBladeScroll>("DoubleEdgeBlade", 0.25f);
    blade.maxEnhanceRate = 2.0f;
    Grant("DoubleEdgeBlade");
    // The first kill is a real one: an arrow on an enemy of 1 health.
    const Engine::Ref<BaseEnemy> weak(&SpawnKind(EnemyType::NormalEnemy, 1.0f, 1));
    ASSERT_TRUE(driver.RunUntil([&] { return blade.dmgEnhance > 0.0f; }, 600));
    ASSERT_TRUE(weak && weak->IsDead()) << "the arrow's kill, back in its pool";
    driver.RunFrames(1);
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy);
    for (int kill = 2; kill <= 8; ++kill) {
        KillAnEnemy();
    }
    EXPECT_FLOAT_EQ(blade.dmgEnhance, 2.0f);
    EXPECT_NEAR(blade.getHurtMulti, 1.016f, 1e-6f);
    KillAnEnemy();
    EXPECT_NEAR(blade.getHurtMulti, 1.016f, 1e-6f) << "the ninth kill only refreshes";
    EXPECT_NEAR(Sheet().DefMultiplier.Value(), 1.016f, 1e-6f);
    EXPECT_EQ(run->Formula().GetMonsterDmgToPlayer(nullptr, 1000.0f), 1016);
    EXPECT_EQ(NextHit(enemy), 300);
}

TEST_F(StackingScrollTest, KillBoostsBuildWhileKillsComeQuicklyAndStartOverAfterwards) {
    auto& boost = WithValue<KillBoostScroll>("ArrowKillBoost", 0.3f);
    Grant("ArrowKillBoost");
    Grant("SwordKillBoost");
    Sheet().Skill_UnitCount.SetValue(0);  // the arrows' kills first: no sword takes one
    const std::vector<float> expected{0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float value : expected) {
        ASSERT_NO_FATAL_FAILURE(ArrowKill());
        EXPECT_NEAR(boost.curBoostMulti, value, 1e-6f);
        EXPECT_NEAR(Sheet().NormalAtk_DmgMultiplier.Value(), 1.0f + value, 1e-5f);
        driver.RunFrames(kFramesPerSecond);
    }
    EXPECT_FLOAT_EQ(Sheet().Skill_DmgMultiplier.Value(), 1.0f) << "a sword kill builds its own";
    driver.RunFrames(3 * kFramesPerSecond);
    EXPECT_FLOAT_EQ(boost.curBoostMulti, 0.0f);
    EXPECT_NEAR(Sheet().NormalAtk_DmgMultiplier.Value(), 1.0f, 1e-5f);
    ASSERT_NO_FATAL_FAILURE(ArrowKill());
    EXPECT_NEAR(boost.curBoostMulti, 0.3f, 1e-6f);
    auto& sword = Scroll<KillBoostScroll>("SwordKillBoost");
    // Then a sword's: the arrows held back, the swords armed again.
    Sheet().NormalAtk_UnitCount.SetValue(0);
    Sheet().Skill_UnitCount.SetValue(1);
    ASSERT_NO_FATAL_FAILURE(KillWith(DamageOrigin::Sword));
    EXPECT_NEAR(Sheet().Skill_DmgMultiplier.Value(), 1.0f + sword.buffValueStep(), 1e-5f);
}

TEST_F(StackingScrollTest, KillHealsFollowTheHerosHealthAndTheirCaps) {
    WithValue("BattleFieldVeteran", 0.25f);
    Grant("BattleFieldVeteran");
    struct Case {
        std::int64_t health;
        std::int64_t enemyMax;
        std::int64_t after;
    };
    // a = 0.25 x health rounded half to even, b = a tenth of the enemy's maximum.
    for (const Case& c :
         std::vector<Case>{{10, 1000000, 12}, {14, 1000000, 18}, {2, 1000000, 2}, {10, 15, 11}}) {
        SCOPED_TRACE(c.health);
        Sheet().Health.SetValue(c.health);
        BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy, 1.0f, c.enemyMax, 60.0f);
        Testing::KillByHit(enemy);
        EXPECT_EQ(Sheet().Health.Value(), c.after);
        driver.RunFrames(1);
    }
}

TEST_F(StackingScrollTest, ACloseArrowKillHealsAShareOfHealthUpToTheScrollsMost) {
    auto& heal = WithValue<CloseRangeHealScroll>("CloseRangeHeal", 50.0f);
    Grant("CloseRangeHeal");
    struct Case {
        float healDist;
        std::int64_t health;
        std::int64_t after;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 1000, 1000},  // no reach, no heal
                                           {2.0f, 1000, 1000},  // the kill is farther
                                           {10.0f, 1000, 1020},
                                           {10.0f, 10000, 10050}}) {
        heal.healDist = c.healDist;
        Sheet().Health.SetValue(c.health);
        ASSERT_NO_FATAL_FAILURE(ArrowKill(3.0f));  // an arrow's kill 3 ahead
        EXPECT_EQ(Sheet().Health.Value(), c.after) << c.healDist << " " << c.health;
    }
}

// The record is JSON: a float that holds a whole number comes back as an int, and any number
// may come back as its text. Every kind reads by its value, within the scroll's caps.
TEST_F(StackingScrollTest, ResumedNumbersOfEveryKindRestoreTheBonusesWithinTheirCaps) {
    auto& stack = WithValue<BossCritDmgStackScroll>("BossCritDmgStack", 0.1f);
    auto& blade = WithValue<DoubleEdgeBladeScroll>("DoubleEdgeBlade", 0.25f);
    auto& bounty = WithValue<BountyHunterScroll>("BountyHunter", 0.15f);
    for (BaseGameScroll* scroll : std::vector<BaseGameScroll*>{&stack, &blade, &bounty}) {
        scroll->gameManager = run;
    }
    stack.LoadRecover(1, {std::int64_t{1}});
    EXPECT_FLOAT_EQ(stack.curAddValue, 0.1f) << "a saved 1 is held to the cap";
    EXPECT_NEAR(Sheet().CritDmgMulti.Value(), 0.35f, 1e-6f);

    blade.LoadRecover(1, {1.1, std::int64_t{1}});
    EXPECT_NEAR(blade.getHurtMulti, 1.1f, 1e-6f);
    EXPECT_FLOAT_EQ(blade.dmgEnhance, 1.0f);
    EXPECT_NEAR(Sheet().DefMultiplier.Value(), 1.1f, 1e-6f);
    EXPECT_NEAR(Sheet().NormalAtk_DmgMultiplier.Value(), 2.0f, 1e-6f);
    EXPECT_NEAR(Sheet().Skill_DmgMultiplier.Value(), 2.0f, 1e-6f);

    bounty.LoadRecover(1, {std::string("0.1")});
    EXPECT_NEAR(bounty.currentMultiplier, 0.1f, 1e-6f);
    EXPECT_NEAR(Sheet().Skill_DmgMultiplier.Value(), 2.1f, 1e-5f);
    BaseEnemy& boss = SpawnKind(EnemyType::NormalBoss);
    KillBoss(SpawnBoss(EnemyType::NormalBoss));
    EXPECT_NEAR(bounty.currentMultiplier, 0.15f, 1e-6f) << "goes on from the restore";
    EXPECT_EQ(stack.curAddValue, 0.1f) << "at its cap a boss adds nothing";

    // The restores added exactly what the records held: 100 x (1 + 1.0 + 0.1 + 0.05).
    EXPECT_EQ(NextHit(boss), 215);

    // A damaged number keeps the scroll working from nothing.
    scrolls->ResetScroll();
    stack.gameManager = run;
    stack.addCritDmgStep = 0.03f;
    stack.LoadRecover(1, {std::string("nan?")});
    EXPECT_FLOAT_EQ(stack.curAddValue, 0.0f);
    KillBoss(SpawnBoss(EnemyType::NormalBoss));
    EXPECT_NEAR(stack.curAddValue, 0.03f, 1e-6f);
}

// What a scroll saves is what it needs to come back: the stacks the record keeps, in order,
// read back into the same numbers after the run's reset; a scroll with nothing to resume
// saves nothing.
TEST_F(StackingScrollTest, SavedStacksComeBackAsTheyWereAfterAReset) {
    auto& bounty = WithValue<BountyHunterScroll>("BountyHunter", 0.15f);
    auto& blade = WithValue<DoubleEdgeBladeScroll>("DoubleEdgeBlade", 0.25f);
    auto& boost = WithValue<KillBoostScroll>("ArrowKillBoost", 0.3f);
    Grant("BountyHunter");
    Grant("DoubleEdgeBlade");
    Grant("ArrowKillBoost");
    BaseEnemy& boss = SpawnBoss(EnemyType::NormalBoss);
    KillBoss(boss);  // a death of a small boss
    ASSERT_NO_FATAL_FAILURE(ArrowKill());
    ASSERT_GT(boost.curBoostMulti, 0.0f);
    const ScrollExtraData bountySaved = bounty.GetSaveData();
    const ScrollExtraData bladeSaved = blade.GetSaveData();
    ASSERT_EQ(bountySaved.size(), 1u);
    ASSERT_EQ(bladeSaved.size(), 2u) << "the damage taken, then the bonus";
    EXPECT_TRUE(boost.GetSaveData().empty()) << "a kill streak is not resumed";
    const float hurt = blade.getHurtMulti;
    const float enhance = blade.dmgEnhance;

    scrolls->ResetScroll();
    EXPECT_EQ(bounty.currentMultiplier, 0.0f);
    EXPECT_EQ(blade.getHurtMulti, 1.0f);
    EXPECT_EQ(boost.curBoostMulti, 0.0f);
    bounty.gameManager = run;
    blade.gameManager = run;
    bounty.LoadRecover(1, bountySaved);
    blade.LoadRecover(1, bladeSaved);
    EXPECT_NEAR(bounty.currentMultiplier, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(blade.getHurtMulti, hurt);
    EXPECT_FLOAT_EQ(blade.dmgEnhance, enhance);
    EXPECT_NEAR(Sheet().DefMultiplier.Value(), hurt, 1e-6f) << "the restore gives the effect again";
    KillBoss(SpawnBoss(EnemyType::NormalBoss));
    EXPECT_NEAR(bounty.currentMultiplier, 0.1f, 1e-6f) << "listening again";
}

TEST_F(StackingScrollTest, AResetLeavesNoStackForTheNextRun) {
    auto& blade = WithValue<DoubleEdgeBladeScroll>("DoubleEdgeBlade", 0.25f);
    auto& bounty = WithValue<BountyHunterScroll>("BountyHunter", 0.15f);
    auto& boost = WithValue<KillBoostScroll>("ArrowKillBoost", 0.3f);
    Grant("DoubleEdgeBlade");
    Grant("BountyHunter");
    Grant("ArrowKillBoost");
    BaseEnemy& boss = SpawnBoss(EnemyType::NormalBoss);
    KillBoss(boss);  // a kill and a death of a small boss
    ASSERT_NO_FATAL_FAILURE(ArrowKill());
    scrolls->ResetScroll();
    EXPECT_EQ(blade.dmgEnhance, 0.0f);
    EXPECT_EQ(blade.getHurtMulti, 1.0f);
    EXPECT_EQ(bounty.currentMultiplier, 0.0f);
    EXPECT_EQ(boost.curBoostMulti, 0.0f);
    KillBoss(SpawnBoss(EnemyType::NormalBoss));
    EXPECT_EQ(blade.dmgEnhance, 0.0f) << "no longer listening";
    EXPECT_EQ(bounty.currentMultiplier, 0.0f);
}

}  // namespace
}  // namespace Quarn::Game::DamageTest
