// The timed buffs given on the hero's crits, hits and hurts: their layers, refreshes and ends,
// what the buffs do to the next hits, and a surge resumed at its saved layer.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>

#include "run/buffs/TempBuffManager.h"
#include "run/weapons/BasicArrow.h"
#include "run/weapons/FlySword.h"
#include "scrolls/timed/TimedBuffScrolls.h"
#include "tests/scrolls/bonus/DamageScrollFixture.h"
#include "tests/support/WeaponHits.h"

namespace Quarn::Game::DamageTest {
namespace {

using TimedBuffScrollTest = DamageScrollFixture;

constexpr int kFramesPerSecond = 60;

TEST_F(TimedBuffScrollTest, BerserkChainLayersCritDamageWhileCritsKeepComingAndStartsOver) {
    auto& chain = WithValue<BerserkChainScroll>("BerserkChain", 0.05f);
    Grant("BerserkChain");
    AllCrits();
    SpawnKind(EnemyType::NormalEnemy);
    ASSERT_TRUE(driver.RunUntil([&] { return chain.curLayer >= 2; }, 60 * kFramesPerSecond));
    EXPECT_NEAR(Sheet().CritDmgMulti.Value(), 0.25f + 0.05f * static_cast<float>(chain.curLayer),
                1e-5f);
    // No success for longer than 3 s: the buff ends and the layers with it.
    NoCrits();
    driver.RunFrames(4 * kFramesPerSecond);
    EXPECT_EQ(chain.curLayer, 0);
    EXPECT_NEAR(Sheet().CritDmgMulti.Value(), 0.25f, 1e-5f);

    // At the cap a success (the next real crit) refreshes the buff and keeps ten layers.
    chain.curLayer = 10;
    AllCrits();
    ASSERT_TRUE(driver.RunUntil(
        [] {
            return TempBuffManager::Instance()->FindBuff("Scroll_BerserkChain", "CritDmgMulti") !=
                   nullptr;
        },
        60 * kFramesPerSecond));
    EXPECT_EQ(chain.curLayer, 10);
    EXPECT_NEAR(Sheet().CritDmgMulti.Value(), 0.25f + 0.5f, 1e-5f);
}

TEST_F(TimedBuffScrollTest, BerserkWillRaisesItsKeysOnACritAndTheNextHitsShowIt) {
    auto& will = WithValue<BerserkWillScroll>("BerserkWill", 0.5f);
    will.triggerRate = 1.0f;
    Grant("BerserkWill");
    AllCrits();
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy);
    EXPECT_EQ(NextHit(enemy), 125) << "the buff follows the crit";
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_DmgMultiplier.Value(), 1.5f);
    EXPECT_FLOAT_EQ(Sheet().Skill_DmgMultiplier.Value(), 1.5f);
    EXPECT_EQ(NextHit(enemy), 188) << "100 x 1.5 x 1.25 = 187.5, rounded half to even";
    NoCrits();
    driver.RunFrames(4 * kFramesPerSecond);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_DmgMultiplier.Value(), 1.0f);

    // The earlier buff has ended, so the multiplier of 1 at the end can be put down to the empty
    // key list.
    will.buffKeys.clear();
    AllCrits();
    EXPECT_EQ(NextHit(enemy), 125);
    EXPECT_EQ(TempBuffManager::Instance()->FindBuff("Scroll_BerserkWill", "CritRate"), nullptr);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_DmgMultiplier.Value(), 1.0f) << "no keys, no buff";
}

TEST_F(TimedBuffScrollTest, TheSurgeAddsAtMostOneLayerPerTenthOfASecond) {
    auto& surge = WithValue<ArrowSwordSurgeScroll>("ArrowSwordSurge", 0.5f);
    Grant("ArrowSwordSurge");
    // Out of the hero's reach at first: only the hits landed here count. The hero's own
    // weapons land only at their cooldowns, so these come from weapons of its run made here.
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy, 1.0f, 1000000000, 60.0f);
    for (int i = 0; i < 20; ++i) {
        Testing::LandHit(Testing::RunWeapon<BasicArrow>(Hero()), enemy, DamageOrigin::Arrow, 1);
    }
    EXPECT_EQ(surge.curLayer, 1);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_DmgMultiplier.Value(), 1.5f);
    EXPECT_FLOAT_EQ(Sheet().Skill_DmgMultiplier.Value(), 1.5f);
    for (int layer = 2; layer <= 5; ++layer) {
        driver.RunFrames(12);  // 0.2 s: within the 1 s buff, past the 0.1 s block
        Testing::LandHit(Testing::RunWeapon<FlySword>(Hero()), enemy, DamageOrigin::Sword, 1);
        EXPECT_EQ(surge.curLayer, layer);
    }
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_DmgMultiplier.Value(), 1.0f + 0.5f * 5.0f);
    // Hits stop for longer than the buff: both lose the whole bonus, the next hit gives one.
    driver.RunFrames(72);
    EXPECT_EQ(surge.curLayer, 0);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_DmgMultiplier.Value(), 1.0f);
    EXPECT_FLOAT_EQ(Sheet().Skill_DmgMultiplier.Value(), 1.0f);
    enemy.GetTransform().SetPosition(HeroAt() + glm::vec3(0.0f, 0.0f, 6.0f));
    EXPECT_EQ(NextHit(enemy), 100) << "the layer comes after the hit";
    EXPECT_EQ(surge.curLayer, 1);
    EXPECT_EQ(NextHit(enemy), 150);
}

TEST_F(TimedBuffScrollTest, AResumedSurgeGoesOnFromItsSavedLayer) {
    auto& surge = WithValue<ArrowSwordSurgeScroll>("ArrowSwordSurge", 0.01f);
    Sheet().Skill_UnitCount.SetValue(0);  // the arrows' hits only, one volley at a time
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy);
    struct Case {
        std::any saved;
        int layer;  // after the restore
    };
    for (const Case& c : std::vector<Case>{{std::int64_t{7}, 7},
                                           {7.0, 7},
                                           {std::string("7"), 7},
                                           {std::int64_t{500}, 100},  // capped at maxLayer
                                           {std::string("lots"), 0}}) {
        scrolls->ResetScroll();
        surge.gameManager = run;
        surge.LoadRecover(1, {c.saved});
        EXPECT_EQ(surge.curLayer, c.layer);
        surge.isBlock = false;
        ASSERT_GT(NextHit(enemy), 0);
        EXPECT_EQ(surge.curLayer, std::min(c.layer + 1, 100)) << "still listening to hits";
        EXPECT_EQ(std::any_cast<int>(surge.GetSaveData().front()), surge.curLayer);
        driver.RunFrames(80);
    }
}

TEST_F(TimedBuffScrollTest, HurtsRefreshTheCritRateBuffWithoutStackingIt) {
    WithValue("HurtCritRateUp", 0.1f);
    Grant("HurtCritRateUp");
    const float start = Sheet().CritRate.Value();
    const auto hurt = [this] {
        Hero().OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyAttack, -1, false, false);
    };
    hurt();
    EXPECT_NEAR(Sheet().CritRate.Value(), start + 0.1f, 1e-5f);
    // The second hurt comes at 9 s, inside the first buff's 10 s. At 18.5 s the bonus still holds,
    // which the first buff alone could not do, and at 19.5 s, 10.5 s after the last hurt, it is
    // gone.
    driver.RunFrames(9 * kFramesPerSecond);
    hurt();
    EXPECT_NEAR(Sheet().CritRate.Value(), start + 0.1f, 1e-5f) << "raised once";
    driver.RunFrames(9 * kFramesPerSecond + 30);
    EXPECT_NEAR(Sheet().CritRate.Value(), start + 0.1f, 1e-5f) << "10 s from the last hurt";
    driver.RunFrames(kFramesPerSecond);
    EXPECT_NEAR(Sheet().CritRate.Value(), start, 1e-5f);
}

TEST_F(TimedBuffScrollTest, EyeForEyeMakesTheHitsAfterAHurtHarder) {
    WithValue("EyeForEye", 0.2f);
    Grant("EyeForEye");
    BaseEnemy& enemy = SpawnKind(EnemyType::NormalEnemy);
    EXPECT_EQ(NextHit(enemy), 100);
    Hero().OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyAttack, -1, false, false);
    EXPECT_EQ(NextHit(enemy), 120);
    EXPECT_FLOAT_EQ(Sheet().Skill_DmgMultiplier.Value(), 1.2f);
    scrolls->RemoveEvent("EyeForEye");
    // Eleven seconds outlast a buff that was already running when the scroll was removed, so the
    // 100 below speaks for the second hurt alone.
    driver.RunFrames(11 * kFramesPerSecond);
    Hero().OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyAttack, -1, false, false);
    EXPECT_EQ(NextHit(enemy), 100) << "removed: a hurt gives nothing more";
}

}  // namespace
}  // namespace Quarn::Game::DamageTest
