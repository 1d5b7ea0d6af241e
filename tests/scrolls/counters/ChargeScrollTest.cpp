// The per-second and run-state scrolls through the run's clock, hits, kills and grants: charges
// built and spent, the rising final damage, the no-escape bonus, the curse counter, the revive
// scroll, and the time-driven crit and attack scrolls.
#include <any>
#include <string>

#include "creatures/enemy/EnemyType.h"
#include "scrolls/charge/ChargeScrolls.h"
#include "scrolls/counters/CounterScrolls.h"
#include "tests/scrolls/counters/StateScrollFixture.h"

namespace Quarn::Game::StateTest {
namespace {

using ChargeScrollTest = StateScrollFixture;

TEST_F(ChargeScrollTest, TheCritChargeGrowsEachSecondAndACritSpendsItAll) {
    const double base = Stat("CritRate");
    WithValue<CritChargeUpScroll>("CritChargeUp", 0.01f);
    Grant("CritChargeUp");
    int ticks = 0;
    scrolls->PerSecondEvent.Add([&] { ++ticks; });
    // The run's own clock: a second of physics steps at a time.
    ASSERT_TRUE(driver.RunUntil([&] { return ticks == 12; }, 13 * 60));
    EXPECT_NEAR(Stat("CritRate") - base, 0.12, 1e-5);
    // A real arrow's crit on an enemy in reach, made certain through the arrows' own crit
    // chance (the charge is the general one); the enemy then falls, so no second crit comes.
    Sheet().NormalAtk_ExtraCritRate.SetValue(1.5f);
    BaseEnemy& target = SpawnEnemy({0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(RunUntilCrit(DamageOrigin::Arrow));
    EXPECT_NEAR(Stat("CritRate"), base, 1e-6);
    Testing::KillByHit(target);
    const int spentAt = ticks;
    ASSERT_TRUE(driver.RunUntil([&] { return ticks == spentAt + 1; }, 70));
    EXPECT_NEAR(Stat("CritRate") - base, 0.01, 1e-6) << "counting starts again from 1";
    // A sword's crit spends it too: the arrows held back, the swords' crit made certain.
    Sheet().NormalAtk_UnitCount.SetValue(0);
    Sheet().NormalAtk_ExtraCritRate.SetValue(0.0f);
    Sheet().Skill_ExtraCritRate.SetValue(1.5f);
    BaseEnemy& close = SpawnEnemy({0.0f, 0.0f, 2.0f});
    ASSERT_TRUE(RunUntilCrit(DamageOrigin::Sword));
    EXPECT_NEAR(Stat("CritRate"), base, 1e-6);
    Testing::KillByHit(close);
    Seconds(2);
    EXPECT_NEAR(Stat("CritRate") - base, 0.02, 1e-6);
    scrolls->RemoveEvent("CritChargeUp");
    EXPECT_NEAR(Stat("CritRate"), base, 1e-6);
    Seconds(3);
    EXPECT_NEAR(Stat("CritRate"), base, 1e-6) << "no second left subscribed";
}

TEST_F(ChargeScrollTest, TheLastStandRisesByFiveHundredthsEveryFiveSecondsToItsCap) {
    const double arrow = Stat("NormalAtk_FinalAtkMultiplier");
    const double sword = Stat("Skill_FinalAtkMultiplier");
    WithValue<LastStandFightScroll>("LastStandFight", 0.23f);
    Grant("LastStandFight");
    struct Step {
        int seconds;
        double bonus;
    };
    int done = 0;
    // Starts at -0.4 and gains 0.05 per 5 s: 8 steps at 40 s reach 0, 12 at 60 s give 0.2, and the
    // 13th would give 0.25 but stops at the cap of 0.23.
    for (const Step& step :
         {Step{0, -0.4}, Step{5, -0.35}, Step{40, 0.0}, Step{60, 0.2}, Step{65, 0.23}}) {
        // The table holds total seconds, so just the difference is run, such as 35 between 5 and
        // 40.
        Seconds(step.seconds - done);
        done = step.seconds;
        EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier") - arrow, step.bonus, 1e-5) << done;
        EXPECT_NEAR(Stat("Skill_FinalAtkMultiplier") - sword, step.bonus, 1e-5) << done;
    }
    Seconds(20);
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier") - arrow, 0.23, 1e-5);
    scrolls->RemoveEvent("LastStandFight");
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier"), arrow, 1e-5);
}

TEST_F(ChargeScrollTest, NoEnemyLeftBehindForThirtySecondsTurnsTheBonusOn) {
    const double arrow = Stat("NormalAtk_FinalAtkMultiplier");
    WithValue<NeverMissEnemyScroll>("NeverMissEnemy", 0.15f);
    Grant("NeverMissEnemy");
    Seconds(29);
    BaseEnemy& left = SpawnEnemy({0.0f, 0.0f, 6.0f});
    // Comes one second before the bonus is due and starts the count again: 29 + 30 puts it at
    // second 59.
    run->OnEnemyTooFar.Invoke(&left);
    Seconds(29);
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier"), arrow, 1e-6) << "second 58: still off";
    Seconds(1);
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier") - arrow, 0.15, 1e-6) << "second 59";
    run->OnEnemyTooFar.Invoke(&left);
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier"), arrow, 1e-6);

    // A bonus that was on when a run ended does not hold the next run's count back.
    Seconds(30);
    // Makes sure that the run ends with the bonus on, the state the reset has to clear.
    ASSERT_TRUE(Scroll<NeverMissEnemyScroll>("NeverMissEnemy").isActive);
    scrolls->Init();
    scrolls->ResetScroll();
    Grant("NeverMissEnemy");
    Seconds(30);
    // Exactly one 0.15 after a fresh 30 s, so the earlier bonus was not carried over or added
    // twice.
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier") - arrow, 0.15, 1e-6);
}

TEST_F(ChargeScrollTest, TheCurseCounterFollowsCursesAndCountsItselfOnce) {
    std::vector<std::string> curses;
    // Picks the curses by type, so the test needs no fixed names.
    for (const ScrollData& entry : catalogue.AllEvents) {
        if (entry.Config->ScrollType == ScrollType::Curse) {
            curses.push_back(entry.Name);
        }
    }
    ASSERT_GE(curses.size(), 3u);
    auto& counter = WithValue<CurseCountScroll>("CurseCount", 0.08f);
    Grant(curses[0]);
    Grant(curses[1]);
    // The curses change the sheet themselves: the counter's share is its buff.
    auto share = [&] {
        // A missing buff reads as 0, so the checks fail normally instead of reading through null.
        auto buff =
            TempBuffManager::Instance()->FindBuff("Scroll_CurseCount", "Skill_FinalAtkMultiplier");
        return buff ? static_cast<double>(buff->buffValue) : 0.0;
    };
    Grant("CurseCount");
    // Curses held before the grant count too: 2 * 0.08 = 0.16.
    EXPECT_NEAR(share(), 0.16, 1e-6);
    Grant(curses[2]);
    EXPECT_NEAR(share(), 0.24, 1e-6);
    scrolls->RemoveEvent(curses[2]);
    EXPECT_NEAR(share(), 0.16, 1e-6);
    scrolls->RemoveEvent("CurseCount");
    EXPECT_EQ(
        TempBuffManager::Instance()->FindBuff("Scroll_CurseCount", "Skill_FinalAtkMultiplier"),
        nullptr);

    // Authored as a curse itself, it is one of the curses, counted once.
    counter.ScrollType = ScrollType::Curse;
    Grant("CurseCount");
    // Two remaining curses plus the counter make 3, or 0.24; counting itself twice would give 4
    // and 0.32.
    EXPECT_EQ(counter.curseCnt, 3);
    EXPECT_NEAR(share(), 0.24, 1e-6);
}

TEST_F(ChargeScrollTest, TheLifeStrawGivesWholeRevivesAndTakesThemBackOnlyWhenSpare) {
    // 1.9 gives one revive, as the fraction is dropped.
    WithValue<LifeStrawScroll>("LifeStraw", 1.9f);
    struct Case {
        int before;
        int afterRemoval;
    };
    // From 0 the grant gives 1, and removal leaves that last one. From 1 it gives 2, and removal
    // takes one back.
    for (const Case& c : {Case{0, 1}, Case{1, 1}}) {
        Sheet().ReviveTimes = c.before;
        Grant("LifeStraw");
        EXPECT_EQ(Sheet().ReviveTimes.Value(), c.before + 1);
        scrolls->RemoveEvent("LifeStraw");
        EXPECT_EQ(Sheet().ReviveTimes.Value(), c.afterRemoval) << c.before;
    }
}

TEST_F(ChargeScrollTest, TheSkyWalkerFadesToItsFloor) {
    const double base = Stat("CritRate");
    auto& sky = WithValue<SkyWalkerScroll>("SkyWalker", 0.05f);
    Grant("SkyWalker");
    EXPECT_NEAR(Stat("CritRate") - base, 0.05, 1e-6);
    Seconds(3);
    // One step takes 0.001 off every 3 s.
    EXPECT_NEAR(Stat("CritRate") - base, 0.049, 1e-6);
    Seconds(117);
    // 120 s are 40 steps, on paper 0.05 - 0.04 = 0.01, the floor itself; float rounding leaves the
    // value slightly above it.
    EXPECT_GT(sky.addCritRate, sky.MinCritRateValue) << "40 steps in single precision";
    Seconds(3);
    // Exact equality holds because the value is set to the floor once a step would pass it.
    EXPECT_EQ(sky.addCritRate, sky.MinCritRateValue) << "the 41st step";
    Seconds(30);
    EXPECT_NEAR(Stat("CritRate") - base, 0.01, 1e-6);
    scrolls->RemoveEvent("SkyWalker");
    EXPECT_NEAR(Stat("CritRate"), base, 1e-6);
}

TEST_F(ChargeScrollTest, TheRumbleRollsWithinItsRangeForEachPeriod) {
    const double arrow = Stat("NormalAtk_FinalAtkMultiplier");
    auto& rumble = WithValue<RumbleAttackScroll>("RumbleAttack", 0.1f);
    Grant("RumbleAttack");
    // The first roll happens at the grant, before any second has passed.
    const float first = rumble.lastEnhanceValue;
    EXPECT_GE(first, 0.1f);
    EXPECT_LE(first, 0.6f);
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier") - arrow, first, 1e-5);
    // Waits for the value to change rather than for a fixed frame, with 11 s as the limit.
    ASSERT_TRUE(driver.RunUntil([&] { return rumble.lastEnhanceValue != first; }, 11 * 60));
    EXPECT_NEAR(rumble.currentSecondCnt, 0.0f, 0.05f) << "a new period starts";
    // The bonus equals the new roll alone, so the old one was taken off before it.
    EXPECT_NEAR(Stat("NormalAtk_FinalAtkMultiplier") - arrow, rumble.lastEnhanceValue, 1e-5);
}

}  // namespace
}  // namespace Quarn::Game::StateTest
