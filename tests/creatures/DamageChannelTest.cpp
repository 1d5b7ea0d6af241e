// The damage channel: every change of an enemy's health goes through its own handlers, and a
// life ends once.
#include <string>
#include <vector>

#include "CreatureFixture.h"

namespace Quarn::CreatureTest {

namespace {

// A weapon that writes down what the enemy tells it.
class RecordingWeapon : public Game::IWeapon {
public:
    void OnHitEnemy(Game::BaseEnemy*, std::int64_t damage, bool isCrit, bool) override {
        // Damage is written down with its sign, so a loss of 60 reads "hit -60". The crit mark is
        // added only when the flag is set, which lets a test check the amount, the flag and the
        // order of calls in one comparison.
        calls.push_back("hit " + std::to_string(damage) + (isCrit ? " crit" : ""));
    }
    void OnKillEnemy(Game::BaseEnemy*) override { calls.push_back("kill"); }
    float GetHealMulti() override { return 0.0f; }
    std::vector<std::string> calls;
};

using DamageChannelTest = RunFixture;

TEST_F(DamageChannelTest, InitTwiceLeavesOnlyTheCreaturesOwnHandlers) {
    Game::BaseEnemy& enemy = SpawnEnemy(100);
    int heard = 0;
    enemy.OnHealthValueChange.Add(
        [&heard](Game::IWeapon*, Game::DamageOrigin, std::int64_t, bool, bool) { ++heard; });
    // A second Init clears both channels before it adds the creature's own handlers, so the
    // listener added above is gone.
    enemy.Init(MakeCreature(100), 1.0f, 1.0f);
    enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -30, false, false);
    EXPECT_EQ(heard, 0);
    // A loss of 30 applied once gives 70. Had the first Init's handler stayed beside the second
    // one, the same call would have been applied twice and given 40.
    EXPECT_EQ(enemy.CurrentHealth(), 70);
    EXPECT_EQ(enemy.OnHealthValueChange.Count(), 1u);
    EXPECT_EQ(enemy.OnHealthPercentageChange.Count(), 1u);
}

TEST_F(DamageChannelTest, AShareOfHealthRoundsHalfToEvenWithoutCrits) {
    Game::BaseEnemy& enemy = SpawnEnemy(10);
    RecordingWeapon weapon;
    enemy.OnHealthPercentageChange.Invoke(&weapon, Game::DamageOrigin::Scroll_Other, -0.25f);
    // A quarter of 10 is 2.5, which rounds to the even 2 and leaves 8. Rounding away from zero
    // would take 3 and leave 7.
    EXPECT_EQ(enemy.CurrentHealth(), 8);
    EXPECT_EQ(weapon.calls, (std::vector<std::string>{"hit -2"}));
    EXPECT_FLOAT_EQ(enemy.GetActionCoef(), 1.0f);
}

TEST_F(DamageChannelTest, TheKillingWeaponHearsTheHitThenTheKillAndTheDeathIsRaisedOnce) {
    // The configuration is kept in a variable because it identifies the pool: the count of kept
    // enemies and the second spawn both have to ask with the same one.
    const auto config = MakeEnemyConfig(50);
    Game::BaseEnemy& enemy = SpawnFrom(config);
    RecordingWeapon first;
    RecordingWeapon late;
    int ownDeaths = 0;
    int runDeaths = 0;
    enemy.OnEnemyDeath.Add([&ownDeaths](Game::BaseEnemy*) { ++ownDeaths; });
    run->OnEnemyDeath.Add([&runDeaths](Game::BaseEnemy*) { ++runDeaths; });

    // The hit takes 50 to -10. Health is not held at zero, so the weapon hears the full 60, and
    // the hit is reported before the kill.
    enemy.OnHealthValueChange.Invoke(&first, Game::DamageOrigin::Arrow, -60, true, false);
    // A second arrow of the same frame reaches the enemy that is already dead.
    enemy.OnHealthValueChange.Invoke(&late, Game::DamageOrigin::Arrow, -60, false, false);

    EXPECT_EQ(first.calls, (std::vector<std::string>{"hit -60 crit", "kill"}));
    EXPECT_TRUE(late.calls.empty());
    // Still -10 and not -70: the late arrow changed nothing, and its weapon was told nothing.
    EXPECT_EQ(enemy.CurrentHealth(), -10);
    EXPECT_EQ(ownDeaths, 1);
    EXPECT_EQ(runDeaths, 1);
    EXPECT_EQ(spawner->CountKept(*config), 1u) << "handed back to its pool";
    // The enemy is switched off rather than destroyed, so the reference stays usable after its
    // death.
    EXPECT_FALSE(enemy.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(run->GameData().Enemy().empty());

    // The next life from the pool (its death listeners are the new life's) takes damage and
    // dies again.
    Game::BaseEnemy& next = SpawnFrom(config);
    EXPECT_EQ(&next, &enemy) << "the pool hands the released enemy out again";
    // Listeners on the enemy last for one life and are added again here, while the run's own
    // listener stays. If the first life's listener had survived, ownDeaths would reach 3.
    next.OnEnemyDeath.Add([&ownDeaths](Game::BaseEnemy*) { ++ownDeaths; });
    // The new life starts from 50 again, and a hit that lands exactly on 0 already counts as a
    // death.
    next.OnHealthValueChange.Invoke(&late, Game::DamageOrigin::Arrow, -50, false, false);
    EXPECT_EQ(ownDeaths, 2);
    EXPECT_EQ(runDeaths, 2);
    EXPECT_EQ(spawner->CountKept(*config), 1u);
}

TEST_F(DamageChannelTest, HealingWithoutWeaponChangesHealthOnly) {
    Game::BaseEnemy& enemy = SpawnEnemy(40);
    enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyAttack, 15, false, false);
    // A positive change heals, and it may go above the 40 the enemy was configured with. A null
    // weapon is allowed and simply hears nothing.
    EXPECT_EQ(enemy.CurrentHealth(), 55);
    EXPECT_FALSE(enemy.IsDead());
}

TEST_F(DamageChannelTest, RecordedCastObjectsGoWhenTheEnemyDies) {
    Game::BaseEnemy& enemy = SpawnEnemy(1);
    Engine::SceneObject& kept = world.CreateObject("zone");
    Engine::SceneObject& gone = world.CreateObject("gone");
    enemy.RecordCastObj(&gone);
    gone.Destroy();
    // The destroyed object stays in the list until the next record, which is when dead entries are
    // swept out.
    Frames(1);
    enemy.RecordCastObj(&kept);
    EXPECT_EQ(enemy.castObjList().size(), 1u) << "a destroyed entry is dropped on record";
    // The enemy has 1 health, so this hit kills it. Its death destroys the cast objects that are
    // left and empties the list, so no zone outlives its caster.
    enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Hero, -1, false, false);
    EXPECT_TRUE(kept.IsDestroyed());
    EXPECT_TRUE(enemy.castObjList().empty());
}

// --- the cooldown rule after a cast ------------------------------------------------------

struct CastRuleCase {
    const char* name;
    // Seconds the cast skill's animation keeps the other skills waiting. It is also the least
    // cooldown the cast skill itself gets.
    float animPlayOtherCoolDown;
    float otherSkillCD;
    float multiplier;  // the hero's normal-attack multiplier stands in for the creature's
    // Seconds the other skill still had to wait before the cast, which the rule may lengthen but
    // not cut.
    float otherRemaining;
    float expectedOther;
};

class CastRuleTest : public RunFixture, public ::testing::WithParamInterface<CastRuleCase> {};

TEST_P(CastRuleTest, OtherSkillsAreHeldBackNeverShortened) {
    const CastRuleCase& c = GetParam();
    run->m_PlayerData().NormalAtk_CoolDownMultiplier.SetValue(c.multiplier);
    auto cast = MakeSkill("cast", {{SkillCDType::Time, 2.0f}});
    cast->animPlayOtherCoolDown = c.animPlayOtherCoolDown;
    auto other = MakeSkill("other", {{SkillCDType::Time, 10.0f}});
    auto fresh = MakeSkill("fresh", {{SkillCDType::Time, 10.0f}});
    Game::BaseHero& hero = SpawnHero({cast, other, fresh});
    hero.otherSkillCD = c.otherSkillCD;
    // The negative second argument leaves the full time as it is, so just the remaining time is
    // set and the 10 seconds can be checked afterwards.
    hero.Skills()[1]->SetCDTime(c.otherRemaining, -1.0f);

    hero.SetSkillCD(hero.Skills()[0].get());

    // The result is the largest of the remaining wait, the animation pause and the shared pause
    // times the multiplier. With 0 left, no animation pause and 0.5 x 2 this gives 1, while a
    // remaining wait of 3 stays 3.
    EXPECT_FLOAT_EQ(hero.Skills()[1]->GetCurCDTime(), c.expectedOther);
    EXPECT_FLOAT_EQ(hero.Skills()[1]->GetFullCDTime(), 10.0f) << "the full time is kept";
    EXPECT_GE(hero.Skills()[0]->GetCurCDTime(), c.animPlayOtherCoolDown);
    EXPECT_FLOAT_EQ(hero.Skills()[0]->GetCurCDTime(),
                    std::max(c.animPlayOtherCoolDown, 2.0f * c.multiplier));
}

// The last case sets the multiplier to 0, which wipes out both the shared pause and the skill's
// own 2 seconds, so the animation pause of 0.7 is what holds for both skills.
INSTANTIATE_TEST_SUITE_P(
    Cases, CastRuleTest,
    ::testing::Values(CastRuleCase{"AnimationPauseWins", 1.2f, 0.5f, 1.0f, 0.0f, 1.2f},
                      CastRuleCase{"LongerWaitIsKept", 1.2f, 0.5f, 1.0f, 3.0f, 3.0f},
                      CastRuleCase{"SharedPauseScales", 0.0f, 0.5f, 2.0f, 0.0f, 1.0f},
                      CastRuleCase{"OwnCooldownFloor", 0.7f, 0.5f, 0.0f, 0.0f, 0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace Quarn::CreatureTest
