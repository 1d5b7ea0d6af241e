// The kill, scroll-count and hit driven scrolls, and the resume numbers of every state scroll
// written into an in-run record and read back as a resumed run reads them.
#include <algorithm>
#include <any>
#include <string>

#include "run/formula/GameFormula.h"
#include "run/status/EnemyCondition.h"
#include "run/weapons/FlySword.h"
#include "scrolls/charge/ChargeScrolls.h"
#include "scrolls/counters/CounterScrolls.h"
#include "scrolls/hurt/HurtScrolls.h"
#include "scrolls/petbattle/PetBattleScrolls.h"
#include "tests/scrolls/counters/StateScrollFixture.h"

namespace Quarn::Game::StateTest {
namespace {

using CounterScrollTest = StateScrollFixture;

// The baselines are read before the grants, so the differences below hold only what the two
// scrolls added for the same kills.
TEST_F(CounterScrollTest, KillsStackCritChanceToItsCapAndGoldWithoutOne) {
    const double crit = Stat("CritRate");
    const double gold = Stat("ExtraGoldMulti");
    WithValue<EnemyCritRateStackScroll>("EnemyCritRateStack", 0.03f);
    WithValue<WealthHarvestScroll>("WealthHarvest", 0.01f);
    Grant("EnemyCritRateStack");
    Grant("WealthHarvest");
    // Each row is a total of kills and the crit bonus due at it. Every fourth kill adds 0.03, so 3
    // kills give nothing and 12 give 0.09; a fourth step would make 0.12 at 16 kills and is held
    // at 0.1, where it stays up to 250.
    const std::vector<std::pair<int, double>> steps = {{3, 0.0},  {4, 0.03}, {8, 0.06}, {12, 0.09},
                                                       {16, 0.1}, {17, 0.1}, {250, 0.1}};
    // The count runs on from row to row, so the row for 8 plays only the four kills after the row
    // for 4.
    int kills = 0;
    for (const auto& [at, bonus] : steps) {
        for (; kills < at; ++kills) {
            KillAnEnemy();
        }
        EXPECT_NEAR(Stat("CritRate") - crit, bonus, 1e-6) << at << " kills";
    }
    EXPECT_NEAR(Stat("ExtraGoldMulti") - gold, 2.5, 1e-4) << "250 kills at 0.01";
}

TEST_F(CounterScrollTest, TheCollectorCountsOwnedScrollsWithItselfOnce) {
    WithValue<ScrollCollectorScroll>("ScrollCollector", 0.01f);
    // Four plain scrolls first, so that the collector is the fifth.
    std::vector<std::string> picked;
    for (const ScrollData& entry : catalogue.AllEvents) {
        // A limit above one lets the first pick be granted twice below, and scrolls keyed to
        // CritRate are passed over because the collector's share is read from that attribute.
        if (picked.size() < 4 && entry.Config->ScrollType == ScrollType::Normal &&
            entry.Config->maxGetAmount > 1 && entry.Config->keyValueStrTypeRef != "CritRate") {
            picked.push_back(entry.Name);
        }
    }
    ASSERT_EQ(picked.size(), 4u);
    for (const std::string& name : picked) {
        Grant(name);
    }
    // Looks the buff up afresh at each call, since grants and removals may replace or drop it;
    // with no buff the share reads as 0.
    auto share = [&] {
        auto buff = TempBuffManager::Instance()->FindBuff("Scroll_ScrollCollector", "CritRate");
        return buff ? static_cast<double>(buff->buffValue) : 0.0;
    };
    Grant("ScrollCollector");
    EXPECT_NEAR(share(), 0.05, 1e-6) << "five owned scrolls, itself among them";
    Grant(picked[0]);
    EXPECT_NEAR(share(), 0.06, 1e-6) << "a further copy adds one";
    scrolls->RemoveEvent(picked[1]);
    EXPECT_NEAR(share(), 0.05, 1e-6) << "a removal takes one away";
    scrolls->RemoveEvent("ScrollCollector");
    EXPECT_EQ(share(), 0.0);
}

TEST_F(CounterScrollTest, EveryFifthHitOnOneEnemyLaysATargetLayerUpToTwenty) {
    driver.RunFrames(kStartFrames);  // the swords armed beside the arrows
    const auto config = EnemyOf(1000000000);
    BaseEnemy& enemy = SpawnOf(config, {0.0f, 0.0f, 3.0f});
    auto& target = WithValue<TargetDamageUpScroll>("TargetDamageUp", 0.01f);
    Grant("TargetDamageUp");
    EXPECT_FLOAT_EQ(Sheet().Scroll_TargetDamageLayerMulti.Value(), 0.01f);
    // The hero's arrows and swords, counted together.
    const auto weaponHits = [&] {
        return HitsOf(DamageOrigin::Arrow, &enemy).size() +
               HitsOf(DamageOrigin::Sword, &enemy).size();
    };
    // Runs to 105 hits, five past the 100 that fill the twenty layers, so the cap is reached: 105
    // / 5 is 21 and must read 20. The frame limit ends the loop if the hits stay away.
    for (int frame = 0; frame < 3600 && weaponHits() < 105; ++frame) {
        driver.RunFrames(1);
        const auto hits = static_cast<int>(weaponHits());
        EXPECT_FLOAT_EQ(enemy.GetStatusValue(EnemyCondition::Scroll_Target),
                        static_cast<float>(std::min(hits / 5, 20)))
            << hits;
    }
    ASSERT_GE(weaponHits(), 105U);
    EXPECT_FALSE(HitsOf(DamageOrigin::Arrow, &enemy).empty());
    EXPECT_FALSE(HitsOf(DamageOrigin::Sword, &enemy).empty());
    // Twenty layers at 0.01 each add 0.2 to a multiplier of 1.
    EXPECT_NEAR(run->Formula().GetEnemyConditionDmgMulti(&enemy), 1.2f, 1e-5f);
    // Enemies come from pools: one that falls and comes back starts with no hits counted.
    Testing::KillByHit(enemy);
    BaseEnemy& again = SpawnOf(config, {0.0f, 0.0f, 60.0f});
    // The hit count is asked for by enemy pointer. A different body could read 0 simply because it
    // was never hit, so the last check means something only for the same address.
    ASSERT_EQ(&again, &enemy) << "the pool's next life of the same body";
    EXPECT_EQ(target.HitCount(&again), 0);
}

TEST_F(CounterScrollTest, ASwordHitCloseByCutsThatSwordsCooldownOnce) {
    driver.RunFrames(kStartFrames);
    Sheet().NormalAtk_UnitCount.SetValue(0);  // the swords' hits only
    auto& close = WithValue<SwordCloseCDScroll>("SwordCloseCD", 0.2f);
    close.triggerDist = 0.0f;
    Grant("SwordCloseCD");
    // Each real sword hit starts that sword's cooldown, which the scroll may then cut: seen
    // as the hit's listeners after the scroll see it.
    struct Cut {
        const BaseEnemy* enemy;
        float cooldown;
        float full;
    };
    std::vector<Cut> cuts;
    // Added after the grant, so the scroll has already handled the hit when the cooldown is
    // recorded here; the other way round, the record would show the uncut value.
    Hero().OnSwordHitEnemy.Add(
        [&cuts](BaseEnemy* enemy, FlySword* sword, std::int64_t, bool, bool) {
            cuts.push_back({enemy, sword->CurCoolDown(), sword->CurFullCoolDown()});
        });
    // Waits for the next sword hit on one given enemy. Records older than this call are skipped
    // and hits on other enemies passed over, so two living enemies are not mixed up.
    const auto nextCut = [&](const BaseEnemy& on) {
        const std::size_t before = cuts.size();
        const bool hit = driver.RunUntil(
            [&] {
                for (std::size_t i = before; i < cuts.size(); ++i) {
                    if (cuts[i].enemy == &on) {
                        return true;
                    }
                }
                return false;
            },
            1800);
        EXPECT_TRUE(hit) << "no sword hit";
        for (std::size_t i = before; i < cuts.size(); ++i) {
            if (cuts[i].enemy == &on) {
                return cuts[i];
            }
        }
        // Reached only when no hit came. Both cooldowns are 0 then and would pass the equality
        // checks further down, so it is the expectation on hit that reports the failure.
        return Cut{nullptr, 0.0f, 0.0f};
    };
    BaseEnemy& near = SpawnEnemy({0.0f, 0.0f, 2.0f});
    Cut cut = nextCut(near);
    ASSERT_GT(cut.full, 0.0f);
    EXPECT_FLOAT_EQ(cut.cooldown, cut.full) << "a reach of 0 never cuts";
    close.triggerDist = 3.0f;
    // Beyond the scroll's reach, within the swords' (5): the near one falls and the swords
    // turn to one 4 ahead.
    Testing::KillByHit(near);
    BaseEnemy& far = SpawnEnemy({0.0f, 0.0f, 4.0f});
    cut = nextCut(far);
    EXPECT_FLOAT_EQ(cut.cooldown, cut.full);
    BaseEnemy& nearer = SpawnEnemy({0.0f, 0.0f, 2.0f});
    cut = nextCut(nearer);
    // A second cut for the same hit would leave 0.8 x 0.8, or 0.64 of the full cooldown.
    EXPECT_NEAR(cut.cooldown, 0.8f * cut.full, 1e-4f) << "cut once, by the scroll's 20 %";
}

// What each resumable scroll keeps, set by hand, and what must stand after the resume.
TEST_F(CounterScrollTest, EveryResumeNumberComesBackThroughTheRecordWhateverItsForm) {
    Sheet().NormalAtk_UnitCount.SetValue(0);
    // These references are used again after the resume, which resets and reloads the same scroll
    // objects; the checks at the end read the loaded state through them.
    auto& charge = WithValue<CritChargeUpScroll>("CritChargeUp", 0.01f);
    auto& stand = WithValue<LastStandFightScroll>("LastStandFight", 0.23f);
    auto& miss = WithValue<NeverMissEnemyScroll>("NeverMissEnemy", 0.15f);
    auto& stack = WithValue<EnemyCritRateStackScroll>("EnemyCritRateStack", 0.03f);
    auto& wealth = WithValue<WealthHarvestScroll>("WealthHarvest", 0.01f);
    auto& sky = WithValue<SkyWalkerScroll>("SkyWalker", 0.05f);
    auto& rumble = WithValue<RumbleAttackScroll>("RumbleAttack", 0.1f);
    auto& boost = WithValue<NoHurtBoostScroll>("NoHurtBoost", 0.2f);
    for (const char* name :
         {"CritChargeUp", "LastStandFight", "NeverMissEnemy", "EnemyCritRateStack", "WealthHarvest",
          "SkyWalker", "RumbleAttack", "NoHurtBoost", "LifeStraw"}) {
        Grant(name);
    }
    // States whose floats are whole numbers, which the record's text writes without a point.
    charge.addCritCount = 7;
    stand.addFinalDmg = 0.0f;
    miss.curSecond = 12;
    stack.killCnt = 3;
    stack.currentAddCritRate = 0.0f;
    wealth.killCnt = 40;
    sky.addCritRate = 1.0f;
    rumble.currentSecondCnt = 4.0f;
    // The one state set here with a fraction, so both ways of writing a float pass through the
    // text.
    rumble.lastEnhanceValue = 0.3f;
    boost.noHurtCountPerSec = 12;
    Sheet().UseStrawReviveTimes = 1;
    const int revives = Sheet().ReviveTimes.Value();

    // The fixture resets the scrolls and removes every buff before it loads the record, so the
    // buffs checked below come from the load and not from the grants above.
    ResumeThroughTheRecord();
    Sheet().ReviveTimes = revives - 1;  // what the run had lost since the grant

    EXPECT_EQ(charge.addCritCount, 7);
    EXPECT_FLOAT_EQ(stand.addFinalDmg, 0.0f);
    EXPECT_EQ(miss.curSecond, 12);
    EXPECT_EQ(stack.killCnt, 3);
    EXPECT_FLOAT_EQ(stack.currentAddCritRate, 0.0f);
    EXPECT_EQ(wealth.killCnt, 40);
    EXPECT_FLOAT_EQ(sky.addCritRate, 1.0f);
    EXPECT_FLOAT_EQ(rumble.currentSecondCnt, 4.0f);
    EXPECT_FLOAT_EQ(rumble.lastEnhanceValue, 0.3f);
    EXPECT_TRUE(boost.isActive) << "a saved count of 12 turns the boost on at once";
    auto buff = TempBuffManager::Instance()->FindBuff("Scroll_RumbleAttack",
                                                      "NormalAtk_FinalAtkMultiplier");
    ASSERT_NE(buff, nullptr);
    // The saved 0.3 comes back, not the 0.1 the scroll was granted with.
    EXPECT_FLOAT_EQ(buff->buffValue, 0.3f);
    // 4 seconds of a 10 second period were counted, which leaves 6.
    EXPECT_NEAR(buff->existTime, 6.0f, 1e-4f) << "the rest of the saved period";
    auto charged = TempBuffManager::Instance()->FindBuff("Scroll_CritChargeUp", "CritRate");
    ASSERT_NE(charged, nullptr);
    // The buff is made again from the saved count: 7 x 0.01.
    EXPECT_NEAR(charged->buffValue, 0.07f, 1e-6f);
    auto wealthy = TempBuffManager::Instance()->FindBuff("Scroll_WealthHarvest", "ExtraGoldMulti");
    ASSERT_NE(wealthy, nullptr);
    EXPECT_NEAR(wealthy->buffValue, 0.4f, 1e-6f);
}

TEST_F(CounterScrollTest, AWrongResumeNumberLeavesTheGrantAsItsTriggerMadeIt) {
    auto& stack = WithValue<EnemyCritRateStackScroll>("EnemyCritRateStack", 0.03f);
    auto& roar = Scroll<PetRoarSkillScroll>("Pet_DragonRoar");
    // Four records that do not fit: nothing at all, a text where the count belongs, a count with a
    // fraction, and a good count whose second number is absent. In the last case the 2 must not
    // reach killCnt on its own.
    for (const ScrollExtraData& bad :
         std::vector<ScrollExtraData>{{}, {std::string("x"), 0.1}, {2.5, 0.1}, {std::int64_t{2}}}) {
        scrolls->ResetScroll();
        // LoadRecover is called directly here, without a grant, so the test hands the scroll its
        // run itself.
        stack.gameManager = run;
        stack.LoadRecover(1, bad);
        EXPECT_EQ(stack.killCnt, 0);
        EXPECT_FLOAT_EQ(stack.currentAddCritRate, 0.0f);
    }
    // A roar saved as a whole number of seconds still gives back the rest of its buffs.
    roar.gameManager = run;
    // The buff's name is Pet_ followed by this ID, so the ID has to be set before the load.
    roar.PetID = "Pet_Dragonling";
    roar.LoadRecover(1, {std::int64_t{25}});
    auto buff =
        TempBuffManager::Instance()->FindBuff("Pet_Pet_Dragonling", "NormalAtk_FinalAtkMultiplier");
    ASSERT_NE(buff, nullptr);
    // 25 of 30 seconds were used up, so 5 remain.
    EXPECT_NEAR(buff->existTime, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace Quarn::Game::StateTest
