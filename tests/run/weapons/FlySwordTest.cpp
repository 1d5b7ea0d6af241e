// Flying swords through the frame loop and the physics step: reach, strikes, cooldowns, the
// charge fill and the unit count.
#include <cmath>
#include <glm/geometric.hpp>

#include "SwordFixture.h"
#include "engine/render/fx/FxRenderer.h"
#include "run/weapons/FlySwordDisplay.h"

namespace Quarn::WeaponTest {

namespace {

// Arms a hero with swords of a given cooldown, places an enemy with a body at a chosen distance,
// and steps frames while a sword goes out, strikes, cools beside the hero and becomes ready again.
// The enemy's health, the sword's state and its events show which part of that cycle has been
// reached. Sheet values that a sword uses at its setup, such as the thunder rate, have to be set
// before the hero is armed. Other tests change the sheet, the target or the cooldown in the middle
// of the cycle to see what the sword does then.
constexpr std::int64_t kSwordDamage = 20;  // Skill_ExtraDmg x coefficient 1 x multiplier 1

TEST_F(SwordFixture, ASwordStrikesATargetInReachOnceThenCoolsBesideTheHero) {
    Game::BaseHero& hero = ArmedHero(1.0f);
    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    int hits = 0;
    hero.OnSwordHitEnemy.Add(
        [&hits](Game::BaseEnemy*, Game::FlySword*, std::int64_t, bool, bool) { ++hits; });
    Game::BaseEnemy& enemy = BodyEnemy(1000, glm::vec3(0.0f, 0.0f, 2.0f));
    int frames = 0;
    // Stops in the frame of the first strike, so the checks below see the sword just as its
    // cooldown has begun. The limit of 120 frames keeps a sword that never strikes from hanging
    // the test.
    while (enemy.CurrentHealth() == 1000 && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(enemy.CurrentHealth(), 1000 - kSwordDamage);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(sword->IsCoolingDown());
    EXPECT_FALSE(sword->IsOut());
    EXPECT_FALSE(StrikeOn(*sword)) << "the strike volume is off while cooling";
    EXPECT_LT(glm::distance(sword->GetTransform().Position(), hero.GetHeroPosition()), 1.0f);

    Frames(30);  // half the cooldown: no second strike yet
    EXPECT_EQ(enemy.CurrentHealth(), 1000 - kSwordDamage);
    // That makes 120 frames, or 2 s, since the first strike: enough for 1 s of cooling and a
    // second flight, but not for a third strike, which would need two full cooldowns and two
    // flights.
    Frames(90);
    EXPECT_EQ(enemy.CurrentHealth(), 1000 - 2 * kSwordDamage) << "ready again, it strikes again";
}

TEST_F(SwordFixture, ATargetBeyondTheReachFromTheHeroIsNeverAttacked) {
    Game::BaseHero& hero = ArmedHero(1.0f);
    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    // Reach 3 from the hero; the enemy is 3.5 away however close the sword may float.
    Game::BaseEnemy& enemy = BodyEnemy(1000, glm::vec3(0.0f, 0.0f, 3.5f));
    Frames(120);
    // The hero does target this enemy, so it is the reach that holds the sword back and not the
    // lack of a target.
    EXPECT_EQ(hero.attackTarget(), &enemy);
    EXPECT_FALSE(sword->IsOut());
    EXPECT_EQ(enemy.CurrentHealth(), 1000);
}

TEST_F(SwordFixture, ASecondAttackRateOfOneDealsTheSameDamageTwiceWithTheSameCrit) {
    Game::PlayerData& sheet = run->m_PlayerData();
    // A rate of 1 makes the second attack certain, and a crit rate above 1 makes the crit certain,
    // so the result does not hang on chance.
    sheet.Skill_SecondAtkRate.SetValue(1.0f);
    sheet.CritRate.SetValue(2.0f);
    Game::BaseHero& hero = ArmedHero(1.0f);
    std::vector<float> crits;
    hero.OnSwordCrit.Add([&crits](Game::BaseEnemy*, float dmg) { crits.push_back(dmg); });
    Game::BaseEnemy& enemy = BodyEnemy(10000, glm::vec3(0.0f, 0.0f, 2.0f));
    // The 1 s cooldown starts at the strike, so 60 frames leave no time for another one and both
    // crits belong to the same strike.
    Frames(60);
    ASSERT_EQ(crits.size(), 2u);
    EXPECT_EQ(crits[0], crits[1]);
    // Each hit is cut to a whole number before the two are added: a crit of 41.6 would take 2 x 41
    // = 82, not 83.
    EXPECT_EQ(enemy.CurrentHealth(), 10000 - 2 * static_cast<std::int64_t>(crits[0]));
}

TEST_F(SwordFixture, AZeroCooldownEndsInTheNextFrameAndTheFillStaysFinite) {
    Game::BaseHero& hero = ArmedHero(0.0f);
    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    auto* fill = sword->GetSceneObject().GetComponentInChildren<Engine::FxRenderer>();
    ASSERT_NE(fill, nullptr);
    int started = 0;
    int ready = 0;
    sword->OnCoolDownStartCB.Add([&started] { ++started; });
    sword->OnCoolDownFinishCB.Add([&ready] { ++ready; });
    Game::BaseEnemy& enemy = BodyEnemy(1000, glm::vec3(0.0f, 0.0f, 2.0f));
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        EXPECT_FALSE(sword->IsCoolingDown()) << "a cooldown of 0 is over by the end of its frame";
        // The fallback of 1.0 keeps this finite until the fill is first written; after that a
        // division by the full length of 0 would show up here.
        ASSERT_TRUE(std::isfinite(fill->Material().GetFloat("_Progress", 1.0f))) << "frame " << i;
    }
    EXPECT_GE(started, 2);
    EXPECT_EQ(ready, started);
    // Each strike starts one cooldown, so the number of starts also gives the damage: three starts
    // leave 1000 - 60 = 940.
    EXPECT_EQ(enemy.CurrentHealth(), 1000 - started * kSwordDamage);
    EXPECT_FLOAT_EQ(fill->Material().GetFloat("_Progress"), 1.0f);
}

TEST_F(SwordFixture, ARestoredCooldownOnASwordThatNeverCooledShowsAFiniteFill) {
    Game::BaseHero& hero = ArmedHero(1.0f);
    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    auto* fill = sword->GetSceneObject().GetComponentInChildren<Engine::FxRenderer>();
    ASSERT_NE(fill, nullptr);
    int thunderDecisions = 0;
    // Added after the hero is armed, so the decision made at the sword's setup is not counted.
    sword->OnDecideThunder.Add([&thunderDecisions](bool) { ++thunderDecisions; });
    const glm::vec3 before = sword->GetTransform().Position();

    sword->SetCurCDTime(5.0f);  // a resumed run: the full length is still 0
    EXPECT_TRUE(sword->IsCoolingDown());
    EXPECT_FALSE(StrikeOn(*sword));
    EXPECT_EQ(sword->GetTransform().Position(), before) << "not moved back beside the hero";
    // The fill is written as frames run. Almost 5 s remain against a full length of 0, which must
    // read as an empty fill of 0 and not as a division by zero.
    Frames(2);
    EXPECT_FLOAT_EQ(fill->Material().GetFloat("_Progress"), 0.0f);

    // Setting 0 ends the cooldown at once: the sword is ready and its strike volume is on again
    // without a frame in between.
    sword->SetCurCDTime(0.0f);
    EXPECT_FALSE(sword->IsCoolingDown());
    EXPECT_TRUE(StrikeOn(*sword));
    EXPECT_EQ(thunderDecisions, 0) << "made ready by hand: no thunder decision";
}

TEST_F(SwordFixture, ThunderIsDecidedAtSetupSeenByTheHitListenersAndClearedAfterTheStrike) {
    run->m_PlayerData().Skill_ThunderSwordThunderRate.SetValue(1.0f);
    // A cooldown of 5 s outlasts the 60 frames below, so exactly one strike is recorded and the
    // last check sees the sword while it is still cooling.
    Game::BaseHero& hero = ArmedHero(5.0f);
    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(sword->IsThunder());
    std::vector<bool> thunderAtHit;
    // The flag has to be read inside the listener, because it is cleared once the strike is over.
    hero.OnSwordHitEnemy.Add([&thunderAtHit](Game::BaseEnemy*, Game::FlySword* hit, std::int64_t,
                                             bool,
                                             bool) { thunderAtHit.push_back(hit->IsThunder()); });
    BodyEnemy(1000, glm::vec3(0.0f, 0.0f, 2.0f));
    Frames(60);
    EXPECT_EQ(thunderAtHit, std::vector<bool>{true});
    EXPECT_FALSE(sword->IsThunder());
}

TEST_F(SwordFixture, AHeroMoveAnnouncedWhileTheSwordIsOutIsNeverFollowed) {
    Game::BaseHero& hero = ArmedHero(1.0f);
    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    // The hero itself does not move here. The call stores the distance as a pending move, which
    // the sword works off over the next frames.
    sword->OnMasterMove(glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(sword->PendingMove(), glm::vec3(0.0f, 0.0f, 1.0f));
    const float startZ = sword->GetTransform().Position().z;
    Frames(30);
    EXPECT_NEAR(sword->GetTransform().Position().z, startZ + 1.0f, 0.02f)
        << "beside the hero it closes the gap";

    BodyEnemy(1000, glm::vec3(0.0f, 0.0f, 2.5f));
    while (!sword->IsOut()) {
        Frames(1);
    }
    // Some of the earlier move may still be pending, so the check compares with the value from
    // just before the call and not with zero.
    const glm::vec3 pending = sword->PendingMove();
    sword->OnMasterMove(glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(sword->PendingMove(), pending) << "dropped while out";
}

// With a full length above 0 the fill is 1 - current / full: 1.5 of 2.0 left gives 0.25. It is not
// clamped, so -0.01 of 1.0 gives 1.01.
struct FillCase {
    float current;
    float full;
    float progress;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, TheFillIsOneMinusTheRemainingShareAndNeverDividesByZero) {
    EXPECT_FLOAT_EQ(Game::FlySwordCDShower::Progress(GetParam().current, GetParam().full),
                    GetParam().progress);
}

// With a full length of 0 the sign of the remaining time decides: 0 or less counts as ready and
// gives 1, while 5.0 still to go gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, FillTest,
                         ::testing::Values(FillCase{1.5f, 2.0f, 0.25f},
                                           FillCase{-0.01f, 1.0f, 1.01f},
                                           FillCase{0.0f, 0.0f, 1.0f},
                                           FillCase{-0.016f, 0.0f, 1.0f},
                                           FillCase{5.0f, 0.0f, 0.0f}));

TEST_F(SwordFixture, AOneTimeMultiplierSetWhileIdleAppliesToTheNextCooldownOnly) {
    Game::BaseHero& hero = ArmedHero(2.0f);
    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    sword->SetOneTimeCDMultiplier(0.5f);
    // The cooldown becomes 2.0 x 0.25 = 0.5. If the two multipliers were combined it would be 2.0
    // x 0.125 = 0.25.
    sword->SetOneTimeCDMultiplier(0.25f);  // replaces the first
    BodyEnemy(100000, glm::vec3(0.0f, 0.0f, 2.0f));
    while (!sword->IsCoolingDown()) {
        Frames(1);
    }
    // The tolerance of 0.02 covers one frame of about 0.017 s that may already have been taken
    // off.
    EXPECT_NEAR(sword->CurCoolDown(), 0.5f, 0.02f);
    // The first cooldown has to end before the wait for the next one, or that wait would return at
    // once and read the same cooldown again.
    while (sword->IsCoolingDown()) {
        Frames(1);
    }
    while (!sword->IsCoolingDown()) {
        Frames(1);
    }
    EXPECT_NEAR(sword->CurCoolDown(), 2.0f, 0.02f) << "the multiplier was used up";
}

TEST_F(SwordFixture, ATargetOutOfReachWhileOutCutsTheFlightWithTheNoTargetPenalty) {
    run->m_PlayerData().Skill_NoTargetCoolDownMulti.SetValue(0.5f);
    Game::BaseHero& hero = ArmedHero(2.0f);
    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    // Just inside the reach of 3, so the sword sets out but still has most of its way to go when
    // the enemy is moved off.
    Game::BaseEnemy& near = BodyEnemy(1000, glm::vec3(0.0f, 0.0f, 2.9f));
    while (!sword->IsOut()) {
        Frames(1);
    }
    near.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    sword->OnAttackTargetChange(&near);  // the hero announces a target that is now too far
    EXPECT_FALSE(sword->IsOut());
    EXPECT_TRUE(sword->IsCoolingDown());
    // The cooldown is 2.0 x 0.5 = 1.0, and no frame has run since it began, so it can be compared
    // without a wide tolerance.
    EXPECT_FLOAT_EQ(sword->CurCoolDown(), 1.0f);
    EXPECT_EQ(near.CurrentHealth(), 1000);
}

TEST_F(SwordFixture, TheSwordsFollowTheSheetCountAndAReleasedOutSwordFinishesItsFlight) {
    Game::BaseHero& hero = ArmedHero(1.0f);
    run->m_PlayerData().Skill_UnitCount.SetValue(3);
    // A raised count adds the swords at once, with no frame needed in between.
    ASSERT_EQ(hero.SummonsList().size(), 3u);
    run->m_PlayerData().Skill_UnitCount.SetValue(1);
    Frames(1);
    EXPECT_EQ(hero.SummonsList().size(), 1u);
    EXPECT_EQ(hero.Skills()[0]->summonCount, 1);

    Game::FlySword* sword = Sword(hero);
    ASSERT_NE(sword, nullptr);
    // The sword is destroyed later in this test, so its end is checked through this Ref and not
    // through the plain pointer.
    const Engine::Ref<Engine::SceneObject> object(&sword->GetSceneObject());
    Game::BaseEnemy& enemy = BodyEnemy(1000, glm::vec3(0.0f, 0.0f, 2.0f));
    while (!sword->IsOut()) {
        Frames(1);
    }
    // The sword leaves the hero's list at once, but being out it keeps its object until the flight
    // is done. That is why the test waits for IsOut() first.
    run->m_PlayerData().Skill_UnitCount.SetValue(0);
    EXPECT_TRUE(hero.SummonsList().empty());
    EXPECT_TRUE(object) << "an out sword flies on";
    Frames(60);
    EXPECT_EQ(enemy.CurrentHealth(), 1000 - kSwordDamage) << "its strike still lands";
    EXPECT_FALSE(object) << "and it disappears instead of cooling";
}

}  // namespace

}  // namespace Quarn::WeaponTest
