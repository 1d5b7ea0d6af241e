// The scrolls' own strikes on top of the hero's hits: when they land, what they deal (worked
// out by hand from the hero's sheet), under which origin, and what they leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scrolls/strike/StrikeScrolls.h"
#include "tests/scrolls/bonus/DamageScrollFixture.h"

namespace Quarn::Game::DamageTest {
namespace {

using StrikeScrollTest = DamageScrollFixture;

// The index of the first recorded change of that origin on the enemy (-1 for none).
int IndexOf(const std::vector<ChainTest::Hit>& hits, DamageOrigin origin, const BaseEnemy* on) {
    // Hits are recorded in the order they land, so two of these indices compared with < tell which
    // came first. Enemy and origin must both match.
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].origin == origin && hits[i].enemy == on) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST_F(StrikeScrollTest, ASyncStrikeLandsBeforeTheCriticalHitThatSetItOff) {
    // The names cross over: the 0.5 of BowSwordSync feeds the strike after an arrow's crit,
    // recorded as Scroll_SwordBowSync, and the 0.4 of SwordBowSync the one after a sword's crit,
    // recorded as Scroll_BowSwordSync. Different values keep a mix-up from passing.
    WithValue("BowSwordSync", 0.5f);
    WithValue("SwordBowSync", 0.4f);
    Grant("BowSwordSync");
    Grant("SwordBowSync");
    AllCrits();
    // The arrow's strike uses the swords' multipliers, the sword's the arrows' (here 2 and 3).
    Sheet().Skill_DmgMultiplier.SetValue(2.0f);
    Sheet().NormalAtk_FinalAtkMultiplier.SetValue(3.0f);
    driver.RunFrames(kStartFrames);
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 3.0f);
    ASSERT_EQ(NextHit(enemy), 375) << "100 x 1.25 x 3";
    const int arrowAt = IndexOf(hits, DamageOrigin::Arrow, &enemy);
    const int bowStrikeAt = IndexOf(hits, DamageOrigin::Scroll_SwordBowSync, &enemy);
    // Without this stop a missing strike's -1 would pass the order check and then, cast to size_t,
    // index far outside hits.
    ASSERT_GE(bowStrikeAt, 0);
    EXPECT_LT(bowStrikeAt, arrowAt);
    EXPECT_EQ(hits[static_cast<std::size_t>(bowStrikeAt)].change, -100) << "0.5 x 100 x 2 x 1";
    // The strike takes no part in the crit: with AllCrits on it still deals a plain 100, where the
    // 1.25 would have made it 125.
    EXPECT_FALSE(hits[static_cast<std::size_t>(bowStrikeAt)].crit);

    ASSERT_GT(NextHit(enemy, DamageOrigin::Sword, 1800), 0);
    const int swordAt = IndexOf(hits, DamageOrigin::Sword, &enemy);
    const int swordStrikeAt = IndexOf(hits, DamageOrigin::Scroll_BowSwordSync, &enemy);
    ASSERT_GE(swordStrikeAt, 0);
    EXPECT_LT(swordStrikeAt, swordAt);
    EXPECT_EQ(hits[static_cast<std::size_t>(swordStrikeAt)].change, -120) << "0.4 x 100 x 1 x 3";
}

TEST_F(StrikeScrollTest, AFatalArrowFinishesListedEnemiesLeftBelowTheFraction) {
    auto& fatal = WithValue<FatalArrowScroll>("FatalArrow", 0.2f);
    fatal.fatalEnemyTypes = {EnemyType::NormalBoss};
    Grant("FatalArrow");
    struct Case {
        EnemyType kind;
        float fraction;      // of 1000, before the arrow's 100
        std::int64_t fatal;  // the strike's amount, 0 for none
    };
    // Fractions are of 1000 health: 290 less the arrow's 100 leaves 190, which is 19 % and below
    // the 0.2, so the strike deals all 190. At 300 exactly 200 stay, and 20 % is not below 20 %.
    // An unlisted kind left at 190 is spared, and 100 less 100 leaves nobody to strike.
    for (const Case& c : std::vector<Case>{{EnemyType::NormalBoss, 0.29f, 190},
                                           {EnemyType::NormalBoss, 0.30f, 0},  // left at 20 %
                                           {EnemyType::NormalEnemy, 0.29f, 0},
                                           {EnemyType::NormalBoss, 0.10f, 0}}) {  // killed
        SCOPED_TRACE(c.fraction);
        BaseEnemy& enemy = SpawnKind(c.kind, c.fraction, 1000);
        // The strike can kill and remove the enemy, so later questions go through this Ref, which
        // turns false once its object is gone, rather than through the plain reference.
        const Engine::Ref<BaseEnemy> alive(&enemy);
        ASSERT_EQ(NextHit(enemy), 100);
        const auto strikes = HitsOf(DamageOrigin::Scroll_FatalArrow, &enemy);
        if (c.fatal > 0) {
            ASSERT_EQ(strikes.size(), 1U);
            EXPECT_EQ(strikes.front().change, -c.fatal);
            EXPECT_TRUE(!alive || alive->CurrentHealth() == 0) << "the strike killed it";
        } else {
            EXPECT_TRUE(strikes.empty());
        }
        driver.RunFrames(1);
        if (alive) {
            alive->GetSceneObject().Destroy();
        }
        driver.RunFrames(1);
    }
    // fatal refers to the granted scroll itself, so emptying the list works without another grant.
    // The boss is left at 50 of 1000, far below the fraction, so the empty list is what holds the
    // strike back.
    fatal.fatalEnemyTypes.clear();
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalBoss, 0.15f, 1000);
    ASSERT_EQ(NextHit(enemy), 100);
    // The count covers all enemies and still holds the 190 of the first case; a strike here would
    // make it two.
    EXPECT_TRUE(HitsOf(DamageOrigin::Scroll_FatalArrow).size() == 1U) << "no kinds, no strike";
}

TEST_F(StrikeScrollTest, EveryFifthArrowHitOnOneEnemyStrikesWithTheHerosHealth) {
    auto& holy = WithValue<HolyArrowScroll>("HolyArrow", 0.05f);
    Grant("HolyArrow");
    // 0.05 x 1000 gives the strike of 50, far below the cap of ten arrow hits, 100 x 1 x 10 =
    // 1000.
    Sheet().Health.SetValue(1000);
    BaseEnemy& first = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 60.0f);
    BaseEnemy& second = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 60.0f);
    std::vector<int> struckAt;
    for (int hit = 1; hit <= 15; ++hit) {
        Hero().OnArrowHitEnemy.Invoke(&first, -1, false, false);
        // The second enemy is hit on the even turns, 2 to 14. A count shared by both would shift
        // the first one's strikes away from 5, 10 and 15.
        if (hit % 2 == 0) {
            Hero().OnArrowHitEnemy.Invoke(&second, -1, false, false);
        }
        if (HitsOf(DamageOrigin::Scroll_HolyArrow, &first).size() > struckAt.size()) {
            struckAt.push_back(hit);
        }
    }
    EXPECT_EQ(struckAt, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(HitsOf(DamageOrigin::Scroll_HolyArrow, &first).front().change, -50);
    EXPECT_EQ(HitsOf(DamageOrigin::Scroll_HolyArrow, &second).size(), 1U) << "7 hits: one strike";
    // The cap is ten arrow hits: 100 x 1 x 0.2 x 10 = 200, below 0.05 x 100000.
    Sheet().Health.SetValue(100000);
    Sheet().NormalAtk_FinalAtkMultiplier.SetValue(0.2f);
    for (int i = 0; i < 5; ++i) {
        Hero().OnArrowHitEnemy.Invoke(&first, -1, false, false);
    }
    EXPECT_EQ(HitsOf(DamageOrigin::Scroll_HolyArrow, &first).back().change, -200);
    // A fifth hit that finds its enemy dead deals nothing and starts the count over.
    first.SetCurrentHealth(0);
    for (int i = 0; i < 5; ++i) {
        Hero().OnArrowHitEnemy.Invoke(&first, -1, false, false);
    }
    EXPECT_EQ(HitsOf(DamageOrigin::Scroll_HolyArrow, &first).size(), 4U);
    EXPECT_EQ(holy.curCountDict[&first], 0);
    // The second enemy still holds a count of 2, its hits after the fifth, so the reset has
    // something to clear.
    scrolls->ResetScroll();
    EXPECT_TRUE(holy.curCountDict.empty()) << "no count reaches the next run";
}

TEST_F(StrikeScrollTest, AnUpgradeSkillsStartStrikesEveryEnemyInSight) {
    WithValue("SwordStrike", 0.1f);
    Grant("SwordStrike");
    Hero().OnStartActiveSkill.Invoke(nullptr);
    EXPECT_TRUE(hits.empty()) << "nobody in sight";
    Sheet().Health.SetValue(1000);
    BaseEnemy& near = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 5.0f);
    BaseEnemy& nearer = SpawnKind(EnemyType::NormalBoss, 1.0f, 1000000000, 2.0f);
    BaseEnemy& far = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 40.0f);
    // One frame passes before the cast so that the new enemies can come into sight; whatever else
    // landed in it is cleared from the record.
    driver.RunFrames(1);
    hits.clear();
    Hero().OnStartActiveSkill.Invoke(nullptr);
    // min(0.1 x 1000, 100 x 1 x 1 x 10) = 100 each.
    for (BaseEnemy* enemy : {&near, &nearer}) {
        const auto struck = HitsOf(DamageOrigin::Scroll_SwordStrike, enemy);
        ASSERT_EQ(struck.size(), 1U);
        EXPECT_EQ(struck.front().change, -100);
    }
    EXPECT_TRUE(HitsOf(DamageOrigin::Scroll_SwordStrike, &far).empty()) << "out of sight";
    // The cap: 10 x 100 x 0.5 = 500 below 0.1 x 1000000.
    Sheet().Health.SetValue(1000000);
    Sheet().Skill_FinalAtkMultiplier.SetValue(0.5f);
    driver.RunFrames(1);
    Hero().OnStartActiveSkill.Invoke(nullptr);
    EXPECT_EQ(HitsOf(DamageOrigin::Scroll_SwordStrike, &near).back().change, -500);
}

}  // namespace
}  // namespace Quarn::Game::DamageTest
