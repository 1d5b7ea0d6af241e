// The hurt and health scrolls through the hero's health channel: the untouched boost, the
// defence after hurts, the recovery after a level boss, the road of pain and the rebounds.
#include <string>

#include "creatures/enemy/EnemyType.h"
#include "scrolls/hurt/HurtScrolls.h"
#include "tests/scrolls/counters/StateScrollFixture.h"

namespace Quarn::Game::StateTest {
namespace {

using HurtScrollTest = StateScrollFixture;

TEST_F(HurtScrollTest, TheUntouchedBoostCountsSecondsWithoutACountedHurt) {
    const double arrow = Stat("NormalAtk_DmgMultiplier");
    auto& boost = WithValue<NoHurtBoostScroll>("NoHurtBoost", 0.2f);
    Grant("NoHurtBoost");
    Seconds(9);
    Hurt(5, DamageOrigin::Scroll_Hurt);
    Hurt(5, DamageOrigin::StageItem);
    EXPECT_EQ(boost.noHurtCountPerSec, 9) << "the hero's own and the stage's damage do not count";
    Hurt(5);
    // Eighteen seconds have passed since the grant but only nine since the counted hurt, so the
    // boost must still be off; the tenth turns it on.
    Seconds(9);
    EXPECT_FALSE(boost.isActive) << "a hurt on second 9 restarts the ten seconds";
    Seconds(1);
    EXPECT_TRUE(boost.isActive);
    EXPECT_NEAR(Stat("NormalAtk_DmgMultiplier"), arrow * 1.2, 1e-5) << "a multiplying key";
    Seconds(4);
    EXPECT_EQ(boost.noHurtCountPerSec, 14) << "it keeps counting while on";
    Hurt(5, DamageOrigin::StageItem);
    EXPECT_TRUE(boost.isActive);
    Hurt(5);
    EXPECT_FALSE(boost.isActive);
    EXPECT_NEAR(Stat("NormalAtk_DmgMultiplier"), arrow, 1e-5);
}

TEST_F(HurtScrollTest, TheHardDefenceLastsFiveSecondsAfterTheLatestHurt) {
    const double def = Stat("DefMultiplier");
    WithValue<HardDefenseScroll>("HardDefense", 0.7f);
    Grant("HardDefense");
    Hurt(1);
    EXPECT_NEAR(Stat("DefMultiplier"), def * 0.7, 1e-6);
    driver.RunFrames(3 * 60);
    Hurt(1);
    // A second 0.7 on top of the first would read 0.49 of the base.
    EXPECT_NEAR(Stat("DefMultiplier"), def * 0.7, 1e-6) << "refreshed, not doubled";
    driver.RunFrames(4 * 60);
    EXPECT_NEAR(Stat("DefMultiplier"), def * 0.7, 1e-6) << "7 s after the first hurt";
    // 75 frames are 1.25 s at 60 frames a second, so 5.25 s have gone by since the second hurt,
    // just past its five.
    driver.RunFrames(75);
    EXPECT_NEAR(Stat("DefMultiplier"), def, 1e-6) << "5 s after the second";
}

TEST_F(HurtScrollTest, ALevelBossFightHealsItsShareOfTheHealthLost) {
    WithValue<BattleRecoverScroll>("BattleRecover", 0.2f);
    Grant("BattleRecover");
    std::vector<std::int64_t> heals;
    Hero().OnLifeSteal.Add([&](std::int64_t amount) { heals.push_back(amount); });
    BaseEnemy& ancient = SpawnBoss(Enemy::EnemyType::AncientBoss, "1_0");
    MeetBoss("1_0");
    // A fifth of this loss would be 20. It must bring no heal now, and must not be added to the
    // next fight either.
    Hurt(100);
    KillBoss(ancient);
    EXPECT_TRUE(heals.empty()) << "an ancient boss is no level boss";

    BaseEnemy& boss = SpawnBoss(Enemy::EnemyType::LevelBoss, "2_0");
    MeetBoss("2_0");
    Hurt(150);
    // Damage from the hero's own scrolls counts here, unlike for the untouched boost: (150 + 100)
    // x 0.2 is the 50 expected, while 150 alone would give 30.
    Hurt(100, DamageOrigin::Scroll_Hurt);
    KillBoss(boss);
    ASSERT_EQ(heals, (std::vector<std::int64_t>{50}));
    // Were the 250 lost in the fight before still held, this kill would heal again.
    KillBoss(SpawnBoss(Enemy::EnemyType::LevelBoss, "3_0"));  // met, then killed at once
    EXPECT_EQ(heals.size(), 1u) << "a fight without loss heals nothing";
}

TEST_F(HurtScrollTest, TheRoadOfPainTakesItsPercentEverySecondDownToItsFloor) {
    Sheet().NormalAtk_UnitCount.SetValue(0);
    run->m_WorldGenerator->curLevel = 10;  // difficulty 10: the floor is 50
    const double arrow = Stat("NormalAtk_FinalAtkMultiplier");
    const double sword = Stat("Skill_FinalAtkMultiplier");
    Sheet().Health.SetValue(1000);
    auto& pain = WithValue<PainRoadScroll>("PainRoad", 0.3f);
    Grant("PainRoad");
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier") - arrow, 0.3, 1e-6);
    EXPECT_NEAR(Stat("Skill_FinalAtkMultiplier") - sword, 0.3, 1e-6);
    std::vector<std::int64_t> hurts;
    run->OnPlayerGetHurt.Add([&](DamageOrigin origin, float change, bool, bool) {
        EXPECT_EQ(origin, DamageOrigin::Scroll_Hurt);
        hurts.push_back(static_cast<std::int64_t>(change));
    });
    // A 1/60 s step owes 0.17 of a point at 1000 health: it is kept, not rounded away.
    driver.RunFrames(600);
    const std::int64_t lost = 1000 - Sheet().Health.Value();
    // Taking 1% a second off what is left gives 1000 x (1 - 0.99^10), about 95.6 and not a flat
    // 100, hence the range from 93 to 96.
    EXPECT_GE(lost, 93) << "about 1% of the health each second for 10 s";
    EXPECT_LE(lost, 96);
    EXPECT_EQ(hurts.size(), static_cast<std::size_t>(lost)) << "one point at a time";

    // Half the health a second instead of 1%, so 80 falls to the floor well within the 20 s that
    // follow.
    pain.hurtSelfPercentDmg = 0.5f;
    Sheet().Health.SetValue(80);
    driver.RunFrames(20 * 60);
    EXPECT_EQ(Sheet().Health.Value(), 50) << "never below 5 x difficulty";
    Sheet().Health.SetValue(40);
    const std::size_t before = hurts.size();
    driver.RunFrames(60);
    EXPECT_EQ(hurts.size(), before) << "below the floor nothing is taken";
    scrolls->RemoveEvent("PainRoad");
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier"), arrow, 1e-6);
    EXPECT_NEAR(Stat("Skill_FinalAtkMultiplier"), sword, 1e-6);
}

TEST_F(HurtScrollTest, HurtsReboundOnTheEnemiesInSightOncePerCooldown) {
    Sheet().NormalAtk_UnitCount.SetValue(0);
    for (int i = 0; i < 3; ++i) {
        SpawnEnemy({static_cast<float>(i) - 1.0f, 0.0f, 5.0f});
    }
    auto& rebound = WithValue<HurtReboundScroll>("HurtRebound", 0.5f);
    // Left from an earlier run: its clock started again with this run's scene.
    rebound.nextReboundTime = 1.0e6f;
    rebound.reboundValueDuringCD = -777;
    // Both leftovers have to go here: the late time would hold back the first strike, and the -777
    // would spoil its damage.
    scrolls->ResetScroll();
    Sheet().Health.SetValue(10);
    Grant("HurtRebound");
    // Lists the rebound hits of the whole test, so the sizes grow by three with each strike: 3, 6,
    // 9.
    auto struck = [&] { return HitsOf(DamageOrigin::Scroll_HurtRebound); };
    Hurt(30);
    ASSERT_EQ(struck().size(), 3u) << "the first hurt of the run strikes at once";
    // 5 / 3 is 1.67, cut to 1; the whole hurt of 30 would have made 5 each.
    EXPECT_EQ(struck().back().change, -1) << "only the 10 health there was: 0.5 x 10 / 3";

    Sheet().Health.SetValue(1000);  // a rise: no rebound
    // 31 frames are a little over the 0.5 s cooldown, so the next hurt may strike.
    driver.RunFrames(31);
    Hurt(100);
    ASSERT_EQ(struck().size(), 6u);
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(struck()[i].change, -16) << "0.5 x 100 / 3, truncated";
    }
    driver.RunFrames(6);
    // 0.5 x 60 / 3 puts 10 per enemy aside, 0.1 s into the new cooldown.
    Hurt(60);
    EXPECT_EQ(struck().size(), 6u) << "within 0.5 s the share waits";
    driver.RunFrames(30);
    // 36 frames after the last strike the cooldown is over. This hurt adds 0.5 x 3 / 3, or 0.5,
    // which truncates to 0, and so only lets the waiting 10 out.
    Hurt(3);
    ASSERT_EQ(struck().size(), 9u);
    EXPECT_EQ(struck().back().change, -10) << "the waiting 10 and the new 0";
}

TEST_F(HurtScrollTest, HealsReboundAsDamageCountingOnlyHealthThatIsThere) {
    Sheet().NormalAtk_UnitCount.SetValue(0);
    SpawnEnemy({0.0f, 0.0f, 5.0f});
    WithValue<HealReboundScroll>("HealRebound", 0.5f);
    Grant("HealRebound");
    Sheet().Health.SetValue(-5);
    // Sent straight through the health channel as a positive change, where Hurt would negate it.
    // From -5 the heal of 20 leads to 15; the 5 points that only fill the gap do not count, or the
    // damage would be 10.
    Hero().OnHealthValueChange.Invoke(nullptr, DamageOrigin::Scroll_Heal, 20, false, false);
    ASSERT_EQ(Sheet().Health.Value(), 15);
    auto struck = HitsOf(DamageOrigin::Scroll_HealRebound);
    ASSERT_EQ(struck.size(), 1u);
    EXPECT_EQ(struck[0].change, -7) << "0.5 x 15, truncated";
}

}  // namespace
}  // namespace Quarn::Game::StateTest
