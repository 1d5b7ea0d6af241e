// The scrolls' own strikes on top of the hero's hits: when they land, what they deal (worked
// out by hand from the hero's sheet), under which origin, and what they leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "creatures/skills/BaseSkill.h"
#include "run_ui/ActiveSkillBtn.h"
#include "scrolls/strike/StrikeScrolls.h"
#include "tests/scrolls/bonus/DamageScrollFixture.h"

namespace Quarn::Game::DamageTest {
namespace {

class StrikeScrollTest : public DamageScrollFixture {
protected:
    /// The upgrade skill of that name unlocked through its sheet attribute, as its chain's card
    /// unlocks it, and cast from its button: the hero starts it, and its process announces the
    /// skill's start.
    void CastFromButton(const std::string& name, Framework::PlayerAttribute<std::int32_t>& unlock) {
        unlock.SetValue(1);
        Skill::BaseSkill* skill = Hero().GetActiveSkill(name);
        ASSERT_NE(skill, nullptr) << name;
        auto& button = world.CreateObject(name + "Button").AddComponent<UI::ActiveSkillBtn>();
        button.skillName = name;
        button.CastActiveSkill();
        EXPECT_FALSE(skill->IsAvailable()) << name << " cooling after its cast";
    }
    /// The arrow hits recorded on the enemy from that index on.
    std::size_t ArrowHits(const BaseEnemy& enemy, std::size_t from = 0) const {
        std::size_t count = 0;
        for (std::size_t i = from; i < hits.size(); ++i) {
            count += hits[i].enemy == &enemy && hits[i].origin == DamageOrigin::Arrow ? 1 : 0;
        }
        return count;
    }
    /// Which of the enemy's arrow hits from that index on (1 for the first) set off a holy
    /// strike: a strike lands inside the hit that set it off, so it is recorded just before it.
    std::vector<int> StruckAt(const BaseEnemy& enemy, std::size_t from = 0) const {
        std::vector<int> at;
        int arrows = 0;
        for (std::size_t i = from; i < hits.size(); ++i) {
            if (hits[i].enemy != &enemy) {
                continue;
            }
            if (hits[i].origin == DamageOrigin::Arrow) {
                ++arrows;
            } else if (hits[i].origin == DamageOrigin::Scroll_HolyArrow) {
                at.push_back(arrows + 1);
            }
        }
        return at;
    }
};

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
    for (const Case& c : std::vector<Case>{{EnemyType::NormalBoss, 0.29f, 190},
                                           {EnemyType::NormalBoss, 0.30f, 0},  // left at 20 %
                                           {EnemyType::NormalEnemy, 0.29f, 0},
                                           {EnemyType::NormalBoss, 0.10f, 0}}) {  // killed
        SCOPED_TRACE(c.fraction);
        BaseEnemy& enemy = SpawnKind(c.kind, c.fraction, 1000);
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
        if (alive && !alive->IsDead()) {
            Testing::KillByHit(*alive);
        }
        driver.RunFrames(1);
    }
    fatal.fatalEnemyTypes.clear();
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalBoss, 0.15f, 1000);
    ASSERT_EQ(NextHit(enemy), 100);
    EXPECT_TRUE(HitsOf(DamageOrigin::Scroll_FatalArrow).size() == 1U) << "no kinds, no strike";
}

TEST_F(StrikeScrollTest, EveryFifthArrowHitOnOneEnemyStrikesWithTheHerosHealth) {
    auto& holy = WithValue<HolyArrowScroll>("HolyArrow", 0.05f);
    Grant("HolyArrow");
    Sheet().Health.SetValue(1000);
    Sheet().Skill_UnitCount.SetValue(0);  // the arrows' hits only
    // The nearer takes the hero's arrows; the other's count waits for hits of its own.
    BaseEnemy& first = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 3.0f);
    BaseEnemy& second = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 5.0f);
    ASSERT_TRUE(driver.RunUntil([&] { return ArrowHits(first) >= 15; }, 3600));
    EXPECT_EQ(StruckAt(first), (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(HitsOf(DamageOrigin::Scroll_HolyArrow, &first).front().change, -50);
    // The first falls, the arrows turn to the second.
    Testing::KillByHit(first);
    ASSERT_TRUE(driver.RunUntil([&] { return ArrowHits(second) >= 7; }, 3600));
    EXPECT_EQ(StruckAt(second), std::vector<int>{5}) << "7 hits: one strike";
    // The cap is ten arrow hits: 100 x 1 x 0.2 x 10 = 200, below 0.05 x 100000.
    Sheet().Health.SetValue(100000);
    Sheet().NormalAtk_FinalAtkMultiplier.SetValue(0.2f);
    const std::size_t struck = HitsOf(DamageOrigin::Scroll_HolyArrow, &second).size();
    ASSERT_TRUE(driver.RunUntil(
        [&] { return HitsOf(DamageOrigin::Scroll_HolyArrow, &second).size() > struck; }, 3600));
    EXPECT_EQ(HitsOf(DamageOrigin::Scroll_HolyArrow, &second).back().change, -200);
    // A fifth hit that fells its enemy (arrows of 20 on 100) deals nothing and ends the count.
    Testing::KillByHit(second);
    BaseEnemy& frail = SpawnKind(EnemyType::NormalEnemy, 1.0f, 100, 3.0f);
    ASSERT_TRUE(driver.RunUntil([&] { return frail.IsDead(); }, 3600));
    EXPECT_GE(ArrowHits(frail), 5U);
    EXPECT_TRUE(HitsOf(DamageOrigin::Scroll_HolyArrow, &frail).empty());
    EXPECT_EQ(holy.curCountDict[&frail], 0);
    scrolls->ResetScroll();
    EXPECT_TRUE(holy.curCountDict.empty()) << "no count reaches the next run";
}

TEST_F(StrikeScrollTest, APooledEnemysNextLifeCountsItsArrowHitsAfresh) {
    WithValue<HolyArrowScroll>("HolyArrow", 0.05f);
    Grant("HolyArrow");
    Sheet().Skill_UnitCount.SetValue(0);  // the arrows' hits only
    const auto config = EnemyOf(300);     // falls to its third arrow of 100
    BaseEnemy& once = SpawnOf(config, {0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(driver.RunUntil([&] { return once.IsDead(); }, 3600));
    BaseEnemy& again = SpawnOf(config, {0.0f, 0.0f, 3.0f});
    ASSERT_EQ(&again, &once) << "the pool's next life of the same body";
    again.SetCurrentHealth(1000000);
    const std::size_t from = hits.size();
    ASSERT_TRUE(driver.RunUntil([&] { return ArrowHits(again, from) >= 5; }, 3600));
    EXPECT_EQ(StruckAt(again, from), std::vector<int>{5}) << "not at its second hit";
}

TEST_F(StrikeScrollTest, AnUpgradeSkillsStartStrikesEveryEnemyInSight) {
    WithValue("SwordStrike", 0.1f);
    Grant("SwordStrike");
    driver.RunFrames(1);  // the hero hears its skill buttons from its start
    ASSERT_NO_FATAL_FAILURE(CastFromButton("MultiSword", Sheet().PassiveSkill_MultiSword));
    EXPECT_TRUE(hits.empty()) << "nobody in sight";
    Sheet().Health.SetValue(1000);
    BaseEnemy& near = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 5.0f);
    BaseEnemy& nearer = SpawnKind(EnemyType::NormalBoss, 1.0f, 1000000000, 2.0f);
    BaseEnemy& far = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 40.0f);
    driver.RunFrames(1);
    hits.clear();
    ASSERT_NO_FATAL_FAILURE(CastFromButton("MultiArrow", Sheet().PassiveSkill_MultiArrow));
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
    ASSERT_NO_FATAL_FAILURE(CastFromButton("BigFlySword", Sheet().PassiveSkill_BigSword));
    EXPECT_EQ(HitsOf(DamageOrigin::Scroll_SwordStrike, &near).back().change, -500);
}

}  // namespace
}  // namespace Quarn::Game::DamageTest
