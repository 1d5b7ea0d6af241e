// The scrolls that add terms to the damage and crit formulas, seen through the hero's own arrow
// and sword hits on enemies of each kind, against damage worked out by hand; their hooks leave
// with a removal, a reset and the run that held them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "run/formula/GameFormula.h"
#include "scrolls/bonus/DamageHookScrolls.h"
#include "scrolls/crit/CritHookScrolls.h"
#include "tests/scrolls/bonus/DamageScrollFixture.h"

namespace Quarn::Game::DamageTest {
namespace {

using FormulaHookScrollTest = DamageScrollFixture;

// Checks the scrolls' formula terms mostly by granting a scroll, spawning an enemy of a chosen
// kind and comparing the damage of the hero's next real hit with a figure worked out by hand.
// Granted hooks sit in lists on the run's formula, and the counts of those lists show whether a
// removal or a reset took them out. Table rows share one run, so each row removes its scroll,
// destroys its enemy and plays a frame before the next begins. Rules about exact distances and
// health are asked of the scroll directly, without a shot.
struct HitCase {
    const char* scroll;  // granted before the hit ("" for none)
    EnemyType kind;
    // Share of the enemy's maximum health it starts with; among these rows only ExecuteBlade has a
    // lowered one, to show that being wounded does not help arrows.
    float healthFraction;
    // Chooses the hero's crit rate for the row and is also compared with the crit flag of the
    // recorded hit.
    bool crit;
    // For BossEpicCritDmgBoost on a boss crit this is 100 x (1.25 + 0.5) = 175; without the crit
    // the term is left out and the hit stays at 100.
    std::int64_t expected;
};

// Hit damage: 100 x (1 + damage hooks) x crit factor x (1 + final hooks); the crit factor is
// 1.25 + crit-damage hooks. Values: BossStrike 0.2, BossPunisher 0.3, EliteSlayer 0.25,
// MonsterCounter 0.15 (enemies), BossEpicCritDmgBoost 0.5, BossRareCritDmgBoost 0.3,
// TreasureHunt 0.5, StrongerKiller 0.3, LongRangeSniper 0.2, LongRangeAssault 0.3.
const std::vector<HitCase> kArrowCases{
    {"", EnemyType::NormalEnemy, 1.0f, false, 100},
    {"", EnemyType::NormalBoss, 1.0f, true, 125},
    {"BossStrike", EnemyType::NormalBoss, 1.0f, false, 120},
    {"BossStrike", EnemyType::Challenge, 1.0f, false, 120},
    {"BossStrike", EnemyType::ChallengeElite, 1.0f, false, 120},
    {"BossStrike", EnemyType::Chest, 1.0f, false, 100},
    {"BossStrike", EnemyType::NormalEnemy, 1.0f, false, 100},
    {"BossPunisher", EnemyType::EliteBoss, 1.0f, false, 130},
    {"EliteSlayer", EnemyType::EliteBoss, 1.0f, false, 125},
    {"EliteSlayer", EnemyType::ChallengeElite, 1.0f, false, 125},
    {"EliteSlayer", EnemyType::NormalBoss, 1.0f, false, 100},
    {"EliteSlayer", EnemyType::Challenge, 1.0f, false, 100},
    {"MonsterCounter", EnemyType::NormalEnemy, 1.0f, false, 115},
    {"MonsterCounter", EnemyType::NormalBoss, 1.0f, false, 100},
    {"ExecuteBlade", EnemyType::NormalBoss, 0.1f, false, 100},  // never on arrows
    {"BossEpicCritDmgBoost", EnemyType::NormalBoss, 1.0f, true, 175},
    {"BossEpicCritDmgBoost", EnemyType::NormalEnemy, 1.0f, true, 125},
    {"BossEpicCritDmgBoost", EnemyType::NormalBoss, 1.0f, false, 100},
    {"BossRareCritDmgBoost", EnemyType::LevelBoss, 1.0f, true, 155},
    {"BossRareCritDmgBoost", EnemyType::Chest, 1.0f, true, 125},
    {"TreasureHunt", EnemyType::Chest, 1.0f, false, 150},
    {"TreasureHunt", EnemyType::NormalBoss, 1.0f, false, 100},
    {"StrongerKiller", EnemyType::NormalEnemy, 1.0f, false, 130},    // the enemy has more health
    {"LongRangeSniper", EnemyType::NormalEnemy, 1.0f, false, 120},   // reach lowered to 1
    {"LongRangeAssault", EnemyType::NormalEnemy, 1.0f, false, 130},  // full at 0.5
};

TEST_F(FormulaHookScrollTest, ArrowHitsAgainstEachKindAreWorkedOutByHand) {
    Scroll<LongRangeSniperScroll>("LongRangeSniper").minimalDist = 1.0f;
    Scroll<LongRangeAssaultScroll>("LongRangeAssault").maxDistance = 0.5f;
    for (const HitCase& c : kArrowCases) {
        SCOPED_TRACE(std::string(c.scroll) + " against kind " +
                     std::to_string(static_cast<int>(c.kind)));
        if (*c.scroll != '\0') {
            Grant(c.scroll);
        }
        c.crit ? AllCrits() : NoCrits();
        BaseEnemy& enemy = SpawnKind(c.kind, c.healthFraction);
        EXPECT_EQ(NextHit(enemy), c.expected);
        EXPECT_EQ(HitsOf(DamageOrigin::Arrow, &enemy).front().crit, c.crit);
        if (*c.scroll != '\0') {
            scrolls->RemoveEvent(c.scroll);
        }
        Testing::KillByHit(enemy);  // the next case has the hero's arrows to itself
        driver.RunFrames(1);
    }
    GameFormula& formula = run->Formula();
    EXPECT_EQ(formula.DmgMultiplyActions.Count(), 0U) << "every removal took its hook back";
    EXPECT_EQ(formula.FinalDmgActions.Count(), 0U);
    EXPECT_EQ(formula.DmgCheckCritActions.Count(), 0U);
}

TEST_F(FormulaHookScrollTest, OwningBothBossScrollsAddsBoth) {
    Grant("BossStrike");
    Grant("BossPunisher");
    BaseEnemy& boss = SpawnKind(EnemyType::EliteBoss);
    // The two terms are summed before they multiply: 100 x (1 + 0.2 + 0.3) = 150. Multiplied one
    // after the other they would give 156.
    EXPECT_EQ(NextHit(boss), 150);
}

TEST_F(FormulaHookScrollTest, TheExecuteBladeFinishesWoundedEnemiesWithSwordsOnly) {
    struct Case {
        EnemyType kind;
        float fraction;
        std::int64_t expected;  // 100 x (1 + multiSwordDmgMulti 1) below 0.3 of health
    };
    Grant("ExecuteBlade");
    driver.RunFrames(kStartFrames);
    for (const Case& c : std::vector<Case>{{EnemyType::NormalBoss, 0.1f, 200},
                                           {EnemyType::Chest, 0.29f, 200},
                                           {EnemyType::NormalBoss, 0.5f, 100},
                                           {EnemyType::NormalEnemy, 0.1f, 100}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        BaseEnemy& enemy = SpawnKind(c.kind, c.fraction, 1000000000, 3.0f);
        EXPECT_EQ(NextHit(enemy, DamageOrigin::Sword, 1800), c.expected);
        Testing::KillByHit(enemy);  // the next case has the hero's arrows to itself
        driver.RunFrames(1);
    }
}

TEST_F(FormulaHookScrollTest, CritChanceHooksDecideTheCritOfEachKind) {
    struct Case {
        const char* scroll;
        EnemyType kind;
        float fraction;
        bool crit;
    };
    // Chance without hooks -1.5, with a hook of 3 it is 1.5: the hook alone decides.
    for (const Case& c : std::vector<Case>{
             {"ChestPunisher", EnemyType::Chest, 1.0f, true},
             {"ChestPunisher", EnemyType::NormalBoss, 1.0f, false},
             {"BossCritRateUp", EnemyType::Challenge, 1.0f, true},
             {"BossCritRateUp", EnemyType::Chest, 1.0f, false},
             {"HighHPCrit", EnemyType::NormalEnemy, 0.8f, true},
             {"HighHPCrit", EnemyType::NormalEnemy, 0.5f, false},
             {"LowHPCrit", EnemyType::NormalEnemy, 0.2f, true},
             {"LowHPCrit", EnemyType::NormalEnemy, 0.5f, false},
         }) {
        SCOPED_TRACE(std::string(c.scroll) + " " + std::to_string(c.fraction));
        WithValue<FormulaHookScroll>(c.scroll, 3.0f);
        Grant(c.scroll);
        BaseEnemy& enemy = SpawnKind(c.kind, c.fraction);
        EXPECT_EQ(NextHit(enemy), c.crit ? 125 : 100);
        scrolls->RemoveEvent(c.scroll);
        Testing::KillByHit(enemy);  // the next case has the hero's arrows to itself
        driver.RunFrames(1);
    }
    EXPECT_EQ(run->Formula().CritCheckActions.Count(), 0U);
}

// The crit-damage hooks are summed into the crit factor: one that does not apply must add 0,
// or owning it would raise every crit on anything by a whole 1.
TEST_F(FormulaHookScrollTest, ACritDamageHookThatDoesNotApplyAddsNothing) {
    Grant("BossEpicCritDmgBoost");
    Grant("BossRareCritDmgBoost");
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy);
    BaseEnemy& boss = SpawnKind(EnemyType::NormalBoss);
    // The list is summed directly, so both the enemy and the crit flag can be chosen without
    // waiting for a shot. On a boss crit the sum is 0.5 + 0.3 = 0.8.
    FuncList<BaseEnemy*, bool>& list = run->Formula().DmgCheckCritActions;
    EXPECT_FLOAT_EQ(list.Sum(&enemy, true), 0.0f);
    EXPECT_FLOAT_EQ(list.Sum(&boss, false), 0.0f);
    EXPECT_FLOAT_EQ(list.Sum(&boss, true), 0.8f);
}

TEST_F(FormulaHookScrollTest, DistanceAndHealthRulesAtTheirEdges) {
    auto& assault = Scroll<LongRangeAssaultScroll>("LongRangeAssault");
    auto& sniper = Scroll<LongRangeSniperScroll>("LongRangeSniper");
    auto& high = Scroll<HighHPCritScroll>("HighHPCrit");
    auto& low = Scroll<LowHPCritScroll>("LowHPCrit");
    auto& execute = Scroll<ExecuteBladeScroll>("ExecuteBlade");
    assault.maxDistance = 12.0f;
    sniper.minimalDist = 6.0f;
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy);
    // Placed relative to where the hero stands now, so the distance is exact wherever that is.
    const auto at = [&](float dist) {
        enemy.GetTransform().SetPosition(HeroAt() + glm::vec3(0.0f, 0.0f, dist));
    };
    struct Distance {
        float dist;
        float assault;  // of 0.3
        float sniper;   // of 0.2
    };
    // The assault grows in proportion up to its limit: at 6 of 12 units it gives half of 0.3, and
    // at 30 no more than at 12. The sniper gives all or nothing, and standing exactly at its
    // minimum of 6 is not enough.
    for (const Distance& d : std::vector<Distance>{
             {0.0f, 0.0f, 0.0f}, {6.0f, 0.15f, 0.0f}, {12.0f, 0.3f, 0.2f}, {30.0f, 0.3f, 0.2f}}) {
        SCOPED_TRACE(d.dist);
        at(d.dist);
        EXPECT_NEAR(assault.CheckDist(&enemy, &Hero(), nullptr), d.assault, 1e-5f);
        EXPECT_FLOAT_EQ(sniper.CheckDist(&enemy, &Hero(), nullptr), d.sniper);
    }
    enemy.SetCurrentHealth(800000000);
    EXPECT_FLOAT_EQ(high.CheckCrit(&enemy), high.extraCritRate()) << "80 % is in";
    EXPECT_FLOAT_EQ(low.CheckCrit(&enemy), 0.0f);
    enemy.SetCurrentHealth(200000000);
    EXPECT_FLOAT_EQ(low.CheckCrit(&enemy), low.extraCritRate()) << "20 % is in";
    // ExecuteBlade gives normal enemies nothing, so the kind has to change before its health limit
    // can be tested.
    enemy.InitType(EnemyType::NormalBoss);
    enemy.SetCurrentHealth(300000000);
    KindOnlyWeapon sword(WeaponKind::BigSword);
    EXPECT_FLOAT_EQ(execute.CheckEnemyAndHP(&enemy, &Hero(), &sword), 0.0f)
        << "exactly at the threshold gets nothing";
    enemy.SetCurrentHealth(299000000);
    EXPECT_FLOAT_EQ(execute.CheckEnemyAndHP(&enemy, &Hero(), &sword), 1.0f)
        << "a big sword is a flying sword";
}

TEST_F(FormulaHookScrollTest, ARemovalTwiceOrOfAScrollNeverGrantedChangesNothing) {
    auto& strike = Scroll<BossStrikeScroll>("BossStrike");
    // Called on the scroll itself, without the manager, so the scroll has to cope with having no
    // hook to take back.
    strike.Remove(1);
    EXPECT_EQ(run->Formula().DmgMultiplyActions.Count(), 0U);
    Grant("BossStrike");
    // Both scrolls hook the same list, so a removal has to find its own entry there and not just
    // drop one.
    Grant("TreasureHunt");
    EXPECT_EQ(run->Formula().DmgMultiplyActions.Count(), 2U);
    scrolls->RemoveEvent("BossStrike");
    strike.Remove(1);
    EXPECT_EQ(run->Formula().DmgMultiplyActions.Count(), 1U) << "the other scroll's hook stays";
    // A reset (every run start, restart and return to the lobby) lets go of what is held.
    scrolls->ResetScroll();
    EXPECT_EQ(run->Formula().DmgMultiplyActions.Count(), 0U);
}

}  // namespace
}  // namespace Quarn::Game::DamageTest
