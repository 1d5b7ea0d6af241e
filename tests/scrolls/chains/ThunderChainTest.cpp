// The thunder chains through the game's hit path: the hero's arrows and swords hit enemies,
// the thunder levels strike as weapons of their own, the heal and bonus scrolls answer the
// thunder events, and nothing a strike leaves waiting survives a reset of the run's scrolls.
#include <algorithm>
#include <set>

#include "creatures/skills/BaseSkill.h"
#include "framework/events/BusEvents.h"
#include "run/formula/GameFormula.h"
#include "run/weapons/FlySword.h"
#include "scrolls/chains/ThunderArrowLv1.h"
#include "scrolls/chains/ThunderSwordLv1.h"
#include "scrolls/chains/WeaponAttributeBonus.h"
#include "tests/scrolls/chains/ChainRunFixture.h"

namespace Quarn::Game::ChainTest {
namespace {

// Tests read two kinds of state: the hits the fixture records, filtered by damage origin, and the
// level 1 object itself. That object carries the block flag and the count of running strikes, also
// when higher levels are granted.
class ThunderArrowTest : public ChainRunFixture {
protected:
    ThunderArrowLv1& Thunder() { return Level<ThunderArrowLv1>("Weapon_ThunderArrow", 1); }
    /// The thunder level granted, with every arrow hit calling thunder.
    void GrantSureThunder() {
        // The grant leaves the chance at 0.25, so the override to 1 is written after it and has
        // the last word.
        Grant("Weapon_ThunderArrow");
        Sheet().NormalAtk_ThunderArrowThunderRate.SetValue(1.0f);
    }
};

TEST_F(ThunderArrowTest, AnArrowHitStrikesEveryEnemyInRangeAndBlocksForTheInterval) {
    BaseEnemy& near = SpawnEnemy({0.0f, 0.0f, 5.0f});
    BaseEnemy& side = SpawnEnemy({2.5f, 0.0f, 7.0f});
    BaseEnemy& far = SpawnEnemy({4.0f, 0.0f, 400.0f});
    Grant("Weapon_ThunderArrow");
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderArrowThunderRate.Value(), 0.25f);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderAtkCoef.Value(), 0.6f);
    // The override has to follow the two checks above, which read the values the grant itself left
    // behind.
    Sheet().NormalAtk_ThunderArrowThunderRate.SetValue(1.0f);
    int thunderEvents = 0;
    // The event passes the change with its sign, so damage arrives below zero, just like the
    // change in the recorded hits.
    Hero().OnArrowThunderHitEnemy.Add([&](BaseEnemy*, float dmg) {
        EXPECT_LT(dmg, 0.0f) << "the change as the enemy took it";
        ++thunderEvents;
    });

    ASSERT_TRUE(RunUntilHit(DamageOrigin::ThunderArrow));
    ASSERT_FALSE(HitsOf(DamageOrigin::Arrow).empty()) << "an arrow hit called it";
    EXPECT_EQ(HitsOf(DamageOrigin::ThunderArrow, &near).size(), 1u);
    EXPECT_EQ(HitsOf(DamageOrigin::ThunderArrow, &side).size(), 1u);
    EXPECT_TRUE(HitsOf(DamageOrigin::ThunderArrow, &far).empty()) << "out of arrow range";
    // One event per enemy struck, not one per strike: near and side make two.
    EXPECT_EQ(thunderEvents, 2);
    for (const Hit& hit : HitsOf(DamageOrigin::ThunderArrow)) {
        EXPECT_LT(hit.change, 0);
        EXPECT_FALSE(hit.crit) << "a strike is never critical";
    }
    EXPECT_TRUE(Thunder().isBlock);

    // The hero keeps hitting, but the second strike waits for the 1 s interval.
    driver.RunFrames(50);
    EXPECT_EQ(HitsOf(DamageOrigin::ThunderArrow).size(), 2u);
    // At 60 frames a second the first 50 frames are about 0.83 s, inside the interval, and these
    // 20 bring the total to about 1.17 s, just past it. A new strike would set the block again, so
    // the flag is read soon after it lifts.
    driver.RunFrames(20);
    EXPECT_FALSE(Thunder().isBlock);
    ASSERT_TRUE(
        driver.RunUntil([&] { return HitsOf(DamageOrigin::ThunderArrow).size() > 2; }, 120));
}

TEST_F(ThunderArrowTest, WavesRedThunderAndThePerEnemyBonusShapeEachWave) {
    BaseEnemy& first = SpawnEnemy({0.0f, 0.0f, 5.0f});
    BaseEnemy& second = SpawnEnemy({1.5f, 0.0f, 6.0f});
    GrantSureThunder();
    Sheet().NormalAtk_ThunderAtkTimes.SetValue(3);
    // With the interval at 100 s, later arrow hits cannot start a second strike, so each further
    // thunder hit in this test has to be a wave of the first.
    Sheet().NormalAtk_ThunderAtkCD.SetValue(100.0f);  // one strike only
    ASSERT_TRUE(RunUntilHit(DamageOrigin::ThunderArrow));
    // The first wave lands while the per-enemy bonus is still zero, which makes it the baseline.
    // The bonus is raised only after this value is taken.
    const std::int64_t plain = HitsOf(DamageOrigin::ThunderArrow, &first).front().change;
    // The next waves read the attributes anew: 0.5 more per extra enemy gives 1.5 times.
    Sheet().NormalAtk_ThunderArrowMoreEnemyDmg.SetValue(0.5f);
    driver.RunFrames(30);
    ASSERT_EQ(HitsOf(DamageOrigin::ThunderArrow, &first).size(), 2u) << "waves 0.5 s apart";
    const std::int64_t bonus = HitsOf(DamageOrigin::ThunderArrow, &first)[1].change;
    // With two enemies struck there is one extra: 1 + 0.5 * 1 = 1.5. Both changes are negative, so
    // the signs cancel in the ratio, and the tolerance absorbs the rounding to whole numbers.
    EXPECT_NEAR(static_cast<double>(bonus) / static_cast<double>(plain), 1.5, 0.01);
    driver.RunFrames(30);
    EXPECT_EQ(HitsOf(DamageOrigin::ThunderArrow, &first).size(), 3u);
    EXPECT_EQ(HitsOf(DamageOrigin::ThunderArrow, &second).size(), 3u);
    driver.RunFrames(60);
    // Three waves on two enemies make 6 hits. The last 60 frames are twice the gap between waves,
    // so a fourth wave would have shown up by now.
    EXPECT_EQ(HitsOf(DamageOrigin::ThunderArrow).size(), 6u) << "three waves, then it ends";
    // The block's timer counts as a running strike too, so the number falls to 1 and not 0 once
    // the waves are done.
    EXPECT_EQ(Thunder().RunningStrikes(), 1) << "only the long block still waits";
}

TEST_F(ThunderArrowTest, CriticalArrowHitsCallRedThunderOnlyOnceItIsSwitchedOn) {
    BaseEnemy& enemy = SpawnEnemy({0.0f, 0.0f, 5.0f});
    GrantSureThunder();
    Sheet().CritRate.SetValue(1.0f);  // every arrow hit is critical
    // The shorter interval lets the second strike, the one compared below, arrive soon after the
    // grant.
    Sheet().NormalAtk_ThunderAtkCD.SetValue(0.5f);
    ASSERT_TRUE(RunUntilHit(DamageOrigin::ThunderArrow));
    // This strike was also called by a critical arrow, yet it has ordinary strength because the
    // red thunder scroll is not granted yet. It is the baseline for the ratio of 3.
    const std::int64_t ordinary = HitsOf(DamageOrigin::ThunderArrow, &enemy).front().change;
    Grant("ThunderArrowRedThunder");
    ASSERT_TRUE(driver.RunUntil(
        [&] { return HitsOf(DamageOrigin::ThunderArrow, &enemy).size() >= 2; }, 120));
    const Hit red = HitsOf(DamageOrigin::ThunderArrow, &enemy)[1];
    EXPECT_NEAR(static_cast<double>(red.change) / static_cast<double>(ordinary), 3.0, 0.01);
    EXPECT_FALSE(red.crit) << "red thunder is still no critical hit";
}

TEST_F(ThunderArrowTest, TheLastLevelsSwitchTheChanceAndCutTheCooldownOnThunderHits) {
    SpawnEnemy({0.0f, 0.0f, 5.0f});
    Grant("Weapon_ThunderArrow", 7);
    Skill::BaseSkill* skill = Hero().GetActiveSkill("ThunderArrow");
    ASSERT_NE(skill, nullptr) << "level 4 gave the upgrade skill";
    // The cast's buffs end: the raised chance and the short interval hold until the next cast.
    Bus::Send<Bus::UseActiveSkill>(std::string(skill->configPtr()->skillName));
    // The exact comparison works because 0.5 has an exact float form. Waiting for this value marks
    // the end of the buffs without the test having to know how long they last.
    ASSERT_TRUE(driver.RunUntil(
        [&] { return Sheet().NormalAtk_ThunderArrowThunderRate.Value() == 0.5f; }, 2000));
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderAtkCD.Value(), 0.25f);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderArrowMoreEnemyDmg.Value(), 0.5f);

    // The next cast's start puts level 1's chance and interval back for the cast's buffs.
    skill->SetCoolDownFinish();
    Bus::Send<Bus::UseActiveSkill>(std::string("ThunderArrow"));
    // No frame runs between sending the event and these checks, so the values must be put back
    // during the send itself, before the cast's buffs can build on them.
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderArrowThunderRate.Value(), 0.25f);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderAtkCD.Value(), 1.0f);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderArrowMoreEnemyDmg.Value(), 0.0f);
    Sheet().NormalAtk_ThunderArrowThunderRate.SetValue(1.0f);
    // A cooldown of 30 s outlasts the wait below, which is at most 1200 frames or 20 s, so there
    // is still cooldown left for the thunder hits to cut.
    skill->SetCDTime(30.0f, 30.0f);
    const std::size_t before = HitsOf(DamageOrigin::ThunderArrow).size();
    const float cd = skill->GetCurCDTime();
    ASSERT_TRUE(driver.RunUntil(
        [&] { return HitsOf(DamageOrigin::ThunderArrow).size() >= before + 3; }, 1200));
    // More than three hits may have landed when the wait ends, so the cut is worked out from the
    // real number.
    const auto strikes = static_cast<float>(HitsOf(DamageOrigin::ThunderArrow).size() - before);
    // This is an upper bound and not an equality, because the cooldown also runs down with time.
    // Three hits on a cooldown of 30 must leave less than 29.7, plus the small float margin.
    EXPECT_LT(skill->GetCurCDTime(), cd - 0.1f * strikes + 1e-3f) << "0.1 s per thunder hit";
}

TEST_F(ThunderArrowTest, TheHealAndBonusScrollsAnswerTheStrikes) {
    SpawnEnemy({0.0f, 0.0f, 5.0f});
    GrantSureThunder();
    Grant("ThunderArrowHeal");
    std::vector<std::int64_t> heals;
    Hero().OnLifeSteal.Add([&](std::int64_t amount) { heals.push_back(amount); });
    ASSERT_TRUE(RunUntilHit(DamageOrigin::ThunderArrow));
    const std::int64_t dealt = -HitsOf(DamageOrigin::ThunderArrow).front().change;
    ASSERT_FALSE(heals.empty());
    // The heal is a tenth of the damage dealt, but no more than a tenth of an arrow's own damage,
    // built here from base damage, damage multiplier and final multiplier.
    const float cap = run->Formula().GetArrowBaseDamage(false) * run->Formula().GetArrowDmgMulti() *
                      Sheet().NormalAtk_FinalAtkMultiplier.Value() * 0.1f;
    const std::int64_t raw = GameFormula::Round(static_cast<float>(dealt) * 0.1f);
    // The two sides lose their fractions differently: the raw heal goes through the game's
    // rounding, while the cast just cuts the cap, so a cap of 12.9 allows 12. The newest heal
    // belongs to the first strike, since the wait stops at that hit on the lone enemy.
    EXPECT_EQ(heals.back(), std::min(raw, static_cast<std::int64_t>(cap)));

    // The coefficient bonus comes off again when it is removed; the red thunder keeps its set.
    const float coef = Sheet().NormalAtk_ThunderAtkCoef.Value();
    Grant("ThunderArrowDecreaseDef");
    // At level 1 the coefficient is 0.6, so it should read 0.9 here and 0.6 again after the
    // removal.
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderAtkCoef.Value(), coef + 0.3f);
    scrolls->RemoveEvent("ThunderArrowDecreaseDef");
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderAtkCoef.Value(), coef);
    Grant("ThunderArrowRedThunder");
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderToRedThunderRate.Value(), 0.1f);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_RedThunderAtkCoef.Value(), 3.0f);
}

TEST_F(ThunderArrowTest, AResetCancelsTheWavesAndTheBlockOfTheRunBefore) {
    SpawnEnemy({0.0f, 0.0f, 5.0f});
    GrantSureThunder();
    Sheet().NormalAtk_ThunderAtkTimes.SetValue(5);
    Sheet().NormalAtk_ThunderAtkCD.SetValue(100.0f);
    ASSERT_TRUE(RunUntilHit(DamageOrigin::ThunderArrow));
    ASSERT_TRUE(Thunder().isBlock);
    // The four waves still to come count as one running strike together, and the block is the
    // other.
    ASSERT_EQ(Thunder().RunningStrikes(), 2) << "the waves and the block";

    // What a new run, a restart and the way back to the lobby do to every scroll.
    scrolls->ResetScroll();
    EXPECT_FALSE(Thunder().isBlock) << "the next run may strike at once";
    const std::size_t struck = HitsOf(DamageOrigin::ThunderArrow).size();
    // Four waves at 0.5 s apart would need 2 s, so 180 frames, or 3 s, leave time for each of them
    // to land if the reset had missed it. The count also stays level only if no arrow hit calls a
    // new strike.
    driver.RunFrames(180);
    EXPECT_EQ(HitsOf(DamageOrigin::ThunderArrow).size(), struck) << "no wave lands after it";
    EXPECT_EQ(Thunder().RunningStrikes(), 0);
}

TEST_F(ThunderArrowTest, AChainRemovedAndGrantedAgainAppliesNothingTwice) {
    BaseEnemy& enemy = SpawnEnemy({0.0f, 0.0f, 5.0f});
    const float startCooldown = Sheet().NormalAtk_CoolDownMultiplier.Value();
    Grant("Weapon_ThunderArrow", 6);
    const float coef = Sheet().NormalAtk_ThunderAtkCoef.Value();
    const float cooldown = Sheet().NormalAtk_CoolDownMultiplier.Value();
    EXPECT_FLOAT_EQ(coef, 1.0f);
    // The two cooldown cuts multiply: 0.9 * 0.75 = 0.675 of the start value, not 0.65 as adding
    // them would give. A second application after the new grant would end near 0.456.
    EXPECT_NEAR(cooldown, startCooldown * 0.9f * 0.75f, 1e-6f);
    scrolls->RemoveEvent("Weapon_ThunderArrow");
    EXPECT_EQ(Chain("Weapon_ThunderArrow").curLevel, 0);
    Grant("Weapon_ThunderArrow", 6);
    EXPECT_EQ(Chain("Weapon_ThunderArrow").curLevel, 6);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ThunderAtkCoef.Value(), coef);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_CoolDownMultiplier.Value(), cooldown);

    // One strike per hit, not one per grant.
    Sheet().NormalAtk_ThunderArrowThunderRate.SetValue(1.0f);
    // The long interval keeps later arrow hits out of the count, so the single hit expected at the
    // end speaks for the first strike alone.
    Sheet().NormalAtk_ThunderAtkCD.SetValue(100.0f);
    ASSERT_TRUE(RunUntilHit(DamageOrigin::ThunderArrow));
    driver.RunFrames(60);
    EXPECT_EQ(HitsOf(DamageOrigin::ThunderArrow, &enemy).size(), 1u);
}

// Works like the arrow fixture, with one addition: swords that are already out have to be marked
// as well as the chance raised. The strikes under test leap from enemy to enemy, and level 1's
// object holds the wait between leaps.
class ThunderSwordTest : public ChainRunFixture {
protected:
    ThunderSwordLv1& Thunder() { return Level<ThunderSwordLv1>("Weapon_ThunderSword", 1); }
    /// Every sword flight a thunder flight, from the next one on.
    void GrantSureThunder(int levels) {
        Grant("Weapon_ThunderSword", levels);
        Sheet().Skill_ThunderSwordThunderRate.SetValue(1.0f);
        for (const Engine::Ref<Summons>& summon : Hero().SummonsList()) {
            // The summons list is typed by the base class, so the cast gives null for anything
            // that is not a sword, and that summon is skipped.
            if (auto* sword = dynamic_cast<FlySword*>(summon.Get())) {
                sword->SetThunder(true);
            }
        }
    }
};

TEST_F(ThunderSwordTest, AThunderSwordHitLeapsForwardWeakerAtEachLeap) {
    driver.RunFrames(kStartFrames);
    BaseEnemy& first = SpawnEnemy({0.0f, 0.0f, 3.0f});
    BaseEnemy& behind = SpawnEnemy({4.0f, 0.0f, 2.9f});
    BaseEnemy& aside = SpawnEnemy({3.0f, 0.0f, 8.0f});  // 5 ahead of the first, 3 aside
    BaseEnemy& ahead = SpawnEnemy({0.0f, 0.0f, 8.5f});  // 5.5 ahead, straight on
    // One sword, which goes for the nearest enemy: the first.
    Sheet().Skill_UnitCount.SetValue(1);
    GrantSureThunder(3);
    EXPECT_FLOAT_EQ(Sheet().Skill_ThunderSwordSpreadDecreaseRate.Value(), 0.2f);
    // The choice goes by distance along the lane. In a straight line the one aside is about 5.83
    // away and the one ahead 5.5, so a plain nearest search would choose the other enemy.
    EXPECT_EQ(ThunderSwordLv1::NextLeapTarget(*run, first, 6.0f), &aside)
        << "only the lane counts, and never an enemy level with or behind";
    EXPECT_EQ(ThunderSwordLv1::NextLeapTarget(*run, ahead, 6.0f), nullptr);
    struct Strike {
        BaseEnemy* enemy;
        float dmg;
        bool spread;
    };
    std::vector<Strike> strikes;
    // Strikes are stored in the order they are reported, which is what lets the first entry stand
    // for the strike that started the leaps.
    Hero().OnSwordThunderHitEnemy.Add([&](BaseEnemy* enemy, float dmg, bool spread) {
        strikes.push_back({enemy, dmg, spread});
    });
    auto leaped = [&](const BaseEnemy* to) {
        return std::any_of(strikes.begin(), strikes.end(),
                           [to](const Strike& s) { return s.enemy == to && s.spread; });
    };
    // A strike on the first enemy leaps to the one aside (5 ahead), never to the one behind.
    ASSERT_TRUE(
        driver.RunUntil([&] { return !HitsOf(DamageOrigin::ThunderSword, &first).empty(); }, 600));
    ASSERT_TRUE(driver.RunUntil([&] { return leaped(&aside); }, 30));
    EXPECT_FALSE(leaped(&behind));
    ASSERT_FALSE(strikes.empty());
    const auto origin = strikes.begin();
    EXPECT_EQ(origin->enemy, &first);
    EXPECT_FALSE(origin->spread);
    // The result is used without a check against the end, because the assertion on the leap to
    // this enemy has already proved that such an entry exists.
    const auto leap = std::find_if(strikes.begin(), strikes.end(),
                                   [&](const Strike& s) { return s.enemy == &aside && s.spread; });
    // One leap at a decrease rate of 0.2 keeps 1 - 0.2 = 0.8 of the first strike.
    EXPECT_NEAR(leap->dmg / origin->dmg, 0.8f, 0.02f) << "a fifth weaker per leap";
    for (const Hit& hit : HitsOf(DamageOrigin::ThunderSword)) {
        EXPECT_FALSE(hit.crit) << "reported as not critical";
    }
}

TEST_F(ThunderSwordTest, ALeapWithNoEnemyLeftEndsCleanly) {
    driver.RunFrames(kStartFrames);
    BaseEnemy& first = SpawnEnemy({0.0f, 0.0f, 3.0f});
    BaseEnemy& next = SpawnEnemy({0.0f, 0.0f, 6.0f});
    GrantSureThunder(3);
    // Half a second between leaps keeps the leap waiting long enough for both enemies to be killed
    // before it lands.
    Thunder().spreadTimeInterval = 0.5f;
    ASSERT_TRUE(driver.RunUntil([&] { return Thunder().RunningStrikes() > 0; }, 600));
    // The enemy the leap is bound for falls while the leap waits.
    Testing::KillByHit(next);
    Testing::KillByHit(first);
    // The leap has to run out by itself: 60 frames cover its wait of 0.5 s twice over.
    ASSERT_TRUE(driver.RunUntil([&] { return Thunder().RunningStrikes() == 0; }, 60));
    for (const Hit& hit : HitsOf(DamageOrigin::ThunderSword)) {
        EXPECT_NE(hit.enemy, &next) << "nothing struck after it went";
    }

    // A strike with no enemy ahead at all ends with its first strike.
    SpawnEnemy({0.0f, 0.0f, 3.0f});
    // With the old hits gone, what the record holds from here on comes after the new enemy's
    // arrival.
    hits.clear();
    ASSERT_TRUE(RunUntilHit(DamageOrigin::ThunderSword));
    // One frame is far less than the 0.5 s between leaps, so a count of zero right after it means
    // that the strike did not wait for a leap at all.
    driver.RunFrames(1);
    EXPECT_EQ(Thunder().RunningStrikes(), 0);
}

TEST_F(ThunderSwordTest, TheFirstStrikeHealsAndTheSkillKeepsCritsWhileItsBuffsLast) {
    driver.RunFrames(kStartFrames);
    SpawnEnemy({0.0f, 0.0f, 3.0f});
    SpawnEnemy({0.0f, 0.0f, 5.0f});
    SpawnEnemy({0.0f, 0.0f, 7.0f});
    GrantSureThunder(4);
    Grant("ThunderSwordHeal");
    Grant("ThunderSwordSkillBonus");
    int heals = 0;
    Hero().OnLifeSteal.Add([&](std::int64_t) { ++heals; });
    ASSERT_TRUE(
        driver.RunUntil([&] { return HitsOf(DamageOrigin::ThunderSword).size() >= 3; }, 600));
    int firsts = 0;
    // Adding the negated flag counts a first strike as 1 and a leap as 0.
    Hero().OnSwordThunderHitEnemy.Add([&](BaseEnemy*, float, bool spread) { firsts += !spread; });
    // Heals were counted from before the first strikes, but first strikes only from the line
    // above. Starting again at zero here, with no frame in between, makes both counters cover the
    // same 120 frames.
    heals = 0;
    driver.RunFrames(120);
    EXPECT_GT(firsts, 0);
    EXPECT_EQ(heals, firsts) << "one heal per first strike, none per leap";

    Skill::BaseSkill* skill = Hero().GetActiveSkill("ThunderSword");
    ASSERT_NE(skill, nullptr);
    Bus::Send<Bus::UseActiveSkill>(std::string(skill->configPtr()->skillName));
    // The bonus must be in place as soon as the send returns, as no frame has run since.
    EXPECT_EQ(Sheet().Skill_ThunderSwordCritBonus.Value(), 1);
    ASSERT_TRUE(
        driver.RunUntil([&] { return Sheet().Skill_ThunderSwordCritBonus.Value() == 0; }, 2000));
}

TEST_F(ThunderSwordTest, AResetCancelsTheLeapsOfTheRunBefore) {
    driver.RunFrames(kStartFrames);
    SpawnEnemy({0.0f, 0.0f, 3.0f});
    SpawnEnemy({0.0f, 0.0f, 6.0f});
    GrantSureThunder(3);
    // A wait of a full second makes sure the leap is still pending when the scrolls are reset.
    Thunder().spreadTimeInterval = 1.0f;
    ASSERT_TRUE(driver.RunUntil([&] { return Thunder().RunningStrikes() > 0; }, 600));
    scrolls->ResetScroll();
    // The strike that began the leap is already on record, so it is cleared to let the check below
    // ask for no thunder hit at all.
    hits.clear();
    // 90 frames are 1.5 s, longer than the 1 s wait, so a leap that outlived the reset would land
    // within them.
    driver.RunFrames(90);
    EXPECT_TRUE(HitsOf(DamageOrigin::ThunderSword).empty()) << "no leap lands in the next run";
    EXPECT_EQ(Thunder().RunningStrikes(), 0);
}

}  // namespace
}  // namespace Quarn::Game::ChainTest
