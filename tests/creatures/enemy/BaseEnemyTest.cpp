// Tests of the enemy base: the big boss's readiness gate, spawn strength, the skill choice and
// the hurt punch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "creatures/enemy/EnemyCollider.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/LogCapture.h"
#include "run/formula/GameFormula.h"
#include "run/world/WorldGenerator.h"
#include "tests/creatures/enemy/EnemyFixture.h"
#include "tests/support/BossFight.h"

namespace Quarn::EnemyTest {

namespace {

using BaseEnemyTest = EnemyFixture;

// Builds enemies directly, without a spawner, and drives them through their health events and the
// run's boss event to check readiness, rounding, skill choice, the hurt punch and body contact.
// Skill makes a skill configuration with one timed cooldown, and Enemy creates the object, gives
// it the run and then calls Init. A test that needs a type calls InitType afterwards. Most checks
// follow straight from an event; frames run only where an animation or a physics contact has to
// advance.
std::shared_ptr<Skill::SkillConfig> Skill(const std::string& name, float range, bool disabled,
                                          float coolDown = 4.0f) {
    auto config = std::make_shared<Skill::SkillConfig>();
    config->skillName = name;
    config->atkRange = range;
    config->InitialDisable = disabled;
    config->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    return config;
}

// An enemy of the world's run (the one run manager the fixture makes), as its spawner makes it.
Game::BaseEnemy& Enemy(Engine::World& world, const std::shared_ptr<EnemyConfig>& config,
                       float hpCoef = 1.0f, const glm::vec3& position = glm::vec3(0.0f)) {
    Engine::SceneObject& object = world.CreateObject("Enemy");
    object.GetTransform().SetPosition(position);
    auto& enemy = object.AddComponent<Game::BaseEnemy>();
    // Set before Init, so that the enemy already knows its run while it is being initialised.
    enemy.gameManager = world.FindFirstActive<Game::GameManager>();
    enemy.Init(config, hpCoef, 1.0f);
    return enemy;
}

TEST_F(BaseEnemyTest, ABigBossIgnoresHitsUntilTheBossOfTheCurrentAreaIsMet) {
    auto& worldGen = world.CreateObject("World").AddComponent<Game::WorldGenerator>();
    worldGen.gameManager = run;
    Game::AreaNode current(3, "3_0");
    worldGen.curAreaNode = &current;
    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f, 0.0f, -6.0f));
    auto config = MakeEnemy("Warlord", 100);
    config->Skills = {Skill("slam", 5.0f, true), Skill("shot", 5.0f, false)};
    Spawn(config, EnemyType::LevelBoss, glm::vec3(5.0f, 0.0f, 6.0f), "3_0");
    Spawn(MakeEnemy("Ancient", 100), EnemyType::AncientBoss, glm::vec3(-5.0f, 0.0f, 6.0f), "2_0");
    Frames(3);
    ASSERT_EQ(spawned.size(), 2u);
    Game::BaseEnemy& boss = *spawned[0];
    Game::BaseEnemy& elsewhere = *spawned[1];
    auto meet = [&](const std::string& area) {
        Testing::WalkIntoBossZone(world, hero.GetSceneObject(), area, [this] { Frames(1); });
    };

    boss.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -30, false, false);
    EXPECT_EQ(boss.CurrentHealth(), 100);
    EXPECT_FALSE(boss.IsDead());

    // Meeting a boss of another area wakes nobody.
    meet("2_0");
    EXPECT_FALSE(boss.isReady);
    // The meeting of this area's boss wakes every big boss still waiting.
    meet("3_0");
    EXPECT_TRUE(boss.isReady);
    EXPECT_TRUE(elsewhere.isReady) << "the check compares the met boss's area";
    // Its wait starts afresh at the meeting: the run's frame ticker has counted down the
    // meeting's own frame only.
    EXPECT_FLOAT_EQ(boss.Skills()[0]->GetCurCDTime(), 4.0f - world.GetTime().deltaTime)
        << "a disabled skill waits in full";
    EXPECT_TRUE(boss.Skills()[1]->IsAvailable());
    meet("4_0");  // a zone whose boss is gone announces none

    boss.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -30, false, false);
    EXPECT_EQ(boss.CurrentHealth(), 70);
}

// One spawn: the configured health, the factor applied to it and the full health expected.
struct StrengthCase {
    std::int32_t health;
    float hpCoef;
    std::int64_t expected;
};

class SpawnStrengthTest : public EnemyFixture,
                          public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(SpawnStrengthTest, FullHealthRoundsHalfToEven) {
    const StrengthCase c = GetParam();
    Game::BaseEnemy& enemy = Enemy(world, MakeEnemy("E", c.health), c.hpCoef);
    EXPECT_EQ(enemy.MaxHealth(), c.expected);
    EXPECT_EQ(enemy.CurrentHealth(), c.expected);
}

// 5 * 0.5 = 2.5 goes down to 2 and 7 * 0.5 = 3.5 goes up to 4, each to the even neighbour.
// Rounding halves up would give 3 for the first, and cutting them off would give 3 for the second.
// 100 * 1.25 is whole and needs no rounding.
INSTANTIATE_TEST_SUITE_P(Cases, SpawnStrengthTest,
                         ::testing::Values(StrengthCase{5, 0.5f, 2}, StrengthCase{7, 0.5f, 4},
                                           StrengthCase{100, 1.25f, 125}));

TEST_F(BaseEnemyTest, APercentageHitAndTheConfiguredNumbersApply) {
    auto config = MakeEnemy("E", 5, 10);
    config->otherSkillCD = 0.75f;
    config->DropItem = "Gem";
    Game::BaseEnemy& enemy = Enemy(world, config);
    // The share is signed as well. Half of 5 is 2.5, of which 2 is taken off, leaving 3.
    enemy.OnHealthPercentageChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -0.5f);
    EXPECT_EQ(enemy.CurrentHealth(), 3);
    EXPECT_FLOAT_EQ(enemy.otherSkillCD, 0.75f);
    std::string drop;
    EXPECT_TRUE(enemy.TryGetEnemyDrop(drop));
    EXPECT_EQ(drop, "Gem");
}

TEST_F(BaseEnemyTest, ASkillReachesOnlyBeyondItsRangeAndTwoInRangeShareTheDraws) {
    // The hero stands 2 units from the enemy at the origin, exactly the range of "edge" and inside
    // those of "near" and "far".
    SpawnHero(glm::vec3(0.0f, 0.0f, 2.0f));
    auto config = MakeEnemy("E", 10);
    config->Skills = {Skill("edge", 2.0f, false), Skill("near", 3.0f, false),
                      Skill("far", 6.0f, false)};
    Game::BaseEnemy& enemy = Enemy(world, config);
    // The choice measures the distance to the attack target, so the target has to be found before
    // any skill is drawn.
    enemy.UpdateAttackTarget();
    ASSERT_NE(enemy.attackTarget(), nullptr);

    // The generator is shared by all enemies; the fixed seed makes the draws repeat from run to
    // run.
    Game::BaseEnemy::SkillChoiceRandom().Seed(7);
    int nearCount = 0;
    int farCount = 0;
    for (int i = 0; i < 400; ++i) {
        Skill::BaseSkill* chosen = enemy.GetRandomAvailableSkill();
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(chosen->GetSkillName(), "edge") << "a range equal to the distance misses";
        (chosen->GetSkillName() == "near" ? nearCount : farCount)++;
    }
    // An even split gives about 200 each with a standard deviation of 10, so 160 lies four
    // deviations below and still catches a clear preference.
    EXPECT_GT(nearCount, 160);
    EXPECT_GT(farCount, 160);

    // One cast per frame at most, and the cast holds the others back.
    enemy.CheckSkillCast();
    int ready = 0;
    for (const auto& skill : enemy.Skills()) {
        ready += skill->IsAvailable() ? 1 : 0;
    }
    // Includes "edge", which was out of range: the pause after a cast holds back every skill, not
    // just those that could have been chosen.
    EXPECT_EQ(ready, 0);
}

TEST_F(BaseEnemyTest, TheRecycleCheckSeesWhereTheUpdatesCastLeftTheEnemy) {
    // The check after the skill choice reuses the choice's reading of the two places, except
    // after a cast, which may have moved either: here it carries the enemy behind the hero.
    SpawnHero(glm::vec3(0.0f, 0.0f, 1.0f));
    auto config = MakeEnemy("E", 10);
    config->Skills = {Skill("leap back", 5.0f, false)};
    Game::BaseEnemy& enemy = Enemy(world, config);
    ASSERT_EQ(enemy.Skills().size(), 1u);
    int casts = 0;
    enemy.Skills().front()->castSkillAction = [&casts](Creature::Creature& caster) {
        ++casts;
        caster.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -2.0f));
    };
    int sentAway = 0;
    enemy.OnHeroTooFar.Add([&sentAway](Game::BaseEnemy*) { ++sentAway; });
    Frames(1);
    ASSERT_EQ(casts, 1);
    EXPECT_EQ(sentAway, 1) << "sent away in the update of the cast, from where it landed";

    // Without a cast the places read for the choice decide: 1 ahead stays, 3 ahead goes.
    Game::BaseEnemy& other = Enemy(world, config, 1.0f, glm::vec3(0.0f, 0.0f, 0.0f));
    other.Skills().front()->castSkillAction = nullptr;
    for (const auto& skill : other.Skills()) {
        skill->SetCDTime(100.0f, 100.0f);
    }
    int otherAway = 0;
    other.OnHeroTooFar.Add([&otherAway](Game::BaseEnemy*) { ++otherAway; });
    Frames(1);
    EXPECT_EQ(otherAway, 0);
    other.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -2.0f));
    Frames(1);
    EXPECT_EQ(otherAway, 1);
}

TEST_F(BaseEnemyTest, EveryLifeOfAPooledEnemyCastsExactlyWhereAFreshLookAtItsSkillsWould) {
    // The update passes over the skills when the hero stands beyond the longest range (kept
    // per life); at each place the one cast of the frame is compared with what a look at every
    // skill's range and cooldown gives, in the enemy's first life and in the next the pool
    // hands out after its death.
    Game::BaseHero& hero = SpawnHero(glm::vec3(-30.0f, 0.0f, 0.0f));
    auto config = MakeEnemy("Archer", 10);
    auto summon = Skill("call", 8.0f, false);
    summon->summonCountName = "Wolf";  // never one of the enemy's casts, whatever its range
    config->Skills = {Skill("stab", 1.5f, false), Skill("shot", 4.0f, false), summon};
    // Never within touch of the hero's volume, which would end the enemy's life.
    const std::vector<float> distances = {0.9f,  1.5f, 1.5001f, 3.0f, 3.9999f, 4.0f,
                                          4.01f, 7.0f, 9.0f,    1.2f, 30.0f,   2.0f};
    Game::BaseEnemy* first = nullptr;
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life == 0 ? "first life" : "second life");
        const std::size_t before = spawned.size();
        Spawn(config, EnemyType::NormalEnemy, glm::vec3(0.0f));
        Frames(3);
        ASSERT_EQ(spawned.size(), before + 1);
        Game::BaseEnemy& enemy = *spawned.back();
        if (life == 0) {
            first = &enemy;
        } else {
            ASSERT_EQ(&enemy, first) << "the pool hands the same enemy out again";
        }
        std::vector<std::string> casts;
        for (const auto& skill : enemy.Skills()) {
            skill->castSkillAction = [&casts, name = skill->name()](Creature::Creature&) {
                casts.push_back(name);
            };
        }
        for (const float distance : distances) {
            for (const auto& skill : enemy.Skills()) {
                skill->SetCoolDownFinish();
            }
            // Beside the enemy, never ahead of it: no recycle.
            hero.GetTransform().SetPosition(glm::vec3(distance, 0.0f, 0.0f));
            const glm::vec3 offset =
                hero.GetTransform().Position() - enemy.GetTransform().Position();
            const float apart =
                std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            std::vector<std::string> reachable;
            for (const auto& skill : enemy.Skills()) {
                if (!skill->isSummonType && apart < skill->atkRange() && skill->IsAvailable()) {
                    reachable.push_back(skill->name());
                }
            }
            casts.clear();
            Frames(1);
            if (reachable.empty()) {
                EXPECT_TRUE(casts.empty()) << "at " << distance << " cast " << casts.front();
            } else {
                ASSERT_EQ(casts.size(), 1u) << "at " << distance;
                EXPECT_NE(std::find(reachable.begin(), reachable.end(), casts.front()),
                          reachable.end())
                    << "at " << distance << " cast " << casts.front();
            }
        }
        EXPECT_FALSE(enemy.IsDead());
        Kill(enemy);
        ASSERT_FALSE(enemy.GetSceneObject().ActiveSelf()) << "back in its pool";
    }
}

TEST_F(BaseEnemyTest, TheHurtPunchGrowsAndSettlesButNotOnABigEnemyOrOnHealing) {
    Game::BaseEnemy& enemy = Enemy(world, MakeEnemy("E", 100));
    enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, 10, false, false);
    Frames(1);
    EXPECT_FLOAT_EQ(enemy.GetTransform().LocalScale().x, 1.0f) << "healing makes no punch";

    enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -10, false, false);
    Frames(2);
    EXPECT_GT(enemy.GetTransform().LocalScale().x, 1.0f);
    // The punch may add at most 5 percent to the scale; the small margin is for float rounding.
    EXPECT_LE(enemy.GetTransform().LocalScale().x, 1.05f + 1e-5f);
    // Twelve frames after the hit the punch must be over and the scale back at exactly its start.
    Frames(10);
    EXPECT_FLOAT_EQ(enemy.GetTransform().LocalScale().x, 1.0f);

    // Built by hand because the scale has to be in place before Init, and the Enemy helper takes
    // none.
    Engine::SceneObject& big = world.CreateObject("Big");
    big.GetTransform().SetLocalScale(glm::vec3(1.2f));
    auto& bigEnemy = big.AddComponent<Game::BaseEnemy>();
    bigEnemy.gameManager = run;
    bigEnemy.Init(MakeEnemy("B", 100), 1.0f, 1.0f);
    bigEnemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -10, false, false);
    Frames(2);
    EXPECT_FLOAT_EQ(big.GetTransform().LocalScale().x, 1.2f);
}

TEST_F(BaseEnemyTest, AnUntypedEnemyReportsItsTypeAsAnError) {
    // Capturing starts before the enemy exists, so that the error logged by the type query below
    // is caught.
    Engine::LogCapture log;
    Game::BaseEnemy& enemy = Enemy(world, MakeEnemy("E", 10));
    EXPECT_EQ(enemy.EnemyType(), EnemyType::Undefined);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "m_enemyType == EnemyType.Undefined"));
    EXPECT_FALSE(enemy.IsBoss());
    enemy.InitType(EnemyType::EliteBoss);
    EXPECT_TRUE(enemy.IsBoss());
    // An elite boss counts as a boss but is ready as soon as it is typed; it does not wait for a
    // meeting as a level boss does.
    EXPECT_TRUE(enemy.isReady);
}

TEST_F(BaseEnemyTest, ABodyVolumeHurtsTheHeroAtEachNewTouchAndNothingElse) {
    Game::BaseEnemy& enemy =
        Enemy(world, MakeEnemy("Spiky", 1000, 40), 1.0f, glm::vec3(5.0f, 0.0f, 5.0f));
    enemy.InitType(EnemyType::NormalEnemy);
    // Apart from the body, so that only this volume's contact counts (the hero's own handling
    // of enemy bodies is separate).
    Engine::SceneObject& spikes = world.CreateObject("Spikes");
    spikes.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    auto& volume = spikes.AddComponent<Engine::BoxCollider>();
    volume.SetSize(glm::vec3(1.0f));
    volume.SetTrigger(true);
    spikes.AddComponent<Game::EnemyCollider>().enemy = &enemy;
    // A body that is no hero rests inside the volume, so the contact handler must cope with an
    // object that it cannot hurt.
    Engine::SceneObject& rock = world.CreateObject("Rock");
    rock.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
    rock.AddComponent<Engine::PhysicsBody>();
    rock.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    Frames(3);

    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f, 0.0f, 10.0f));
    auto& health = run->m_PlayerData().Health;
    const std::int64_t full = health.Value();
    // Taken from the run's own formula, so the test holds when the damage rules change. It must be
    // above zero, or the checks below would pass without any contact.
    const std::int64_t hit = run->Formula().GetMonsterDmgToPlayer(&enemy, enemy.Attack());
    ASSERT_GT(hit, 0);
    // Staying for three frames costs one hit, and leaving makes the next touch count again: full -
    // hit after the first, full - 2 * hit after the second.
    for (int touch = 1; touch <= 2; ++touch) {
        hero.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
        Frames(3);
        EXPECT_EQ(health.Value(), full - hit * touch) << "touch " << touch;
        hero.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
        Frames(3);
    }
}

}  // namespace

}  // namespace Quarn::EnemyTest
