// The black knight's volumes follow its attack states and it cannot be run down while walking;
// the simple boss attacks only strictly inside its range and its volumes arm after their delay;
// the soldier boss gives its projectile origins.
#include <gtest/gtest.h>

#include "creatures/enemy/boss/BlackKnightController.h"
#include "creatures/enemy/boss/EnemyAttack.h"
#include "creatures/enemy/boss/SimpleBossController.h"
#include "creatures/enemy/boss/SoldierBossMonsterController.h"
#include "tests/creatures/enemy/controllers/ControllerFixture.h"

namespace Quarn::EnemyAiTest {

namespace {

using Creature::Enemy::BlackKnight::BlackKnightController;

// The state of the knight's three volumes as one value, so each comparison also covers the volumes
// that must be off.
struct Volumes {
    bool body;
    bool shield;
    bool axe;
    bool operator==(const Volumes&) const = default;
};

// Lets a failed comparison print each flag with its name.
std::ostream& operator<<(std::ostream& out, const Volumes& v) {
    return out << "body " << v.body << " shield " << v.shield << " axe " << v.axe;
}

class BlackKnightTest : public ControllerFixture {
protected:
    // Each body built gets three child triggers of its own, and its controller points to those.
    // The shield skill reaches 10 and cools down for 100 s: with the hero at the origin, a knight
    // at z = 6 can cast it once within a test and one at z = 30 not at all.
    std::shared_ptr<EnemyConfig> KnightConfig() {
        return Config("BlackKnight", 400,
                      ControllerBody<BlackKnightController>(
                          "Body_Knight",
                          [](Engine::SceneObject& root, BlackKnightController& knight) {
                              const auto volume = [&root](const char* name) {
                                  Engine::SceneObject& part =
                                      root.GetWorld().CreateObject(name, &root);
                                  auto& box = part.AddComponent<Engine::BoxCollider>();
                                  box.SetTrigger(true);
                                  return &box;
                              };
                              knight.bodyCollider = volume("Body");
                              knight.shieldCollider = volume("Shield");
                              knight.axeCollider = volume("Axe");
                          }),
                      {TimedSkill(BlackKnightController::State_ShieldAttack, 100.0f, 10.0f)});
    }
    static Volumes Read(const BlackKnightController& knight) {
        return {knight.bodyCollider->Enabled(), knight.shieldCollider->Enabled(),
                knight.axeCollider->Enabled()};
    }
};

// The timetable of one attack: the volumes while it strikes and while it recovers, with the length
// of both steps. For the shield attack, 36 frames are 0.6 s and 24 are 0.4 s.
struct AttackCase {
    const char* state;
    Volumes during;
    int finishFrames;  // frames of the attack at 1/60 s
    Volumes recovering;
    int backFrames;
};

class KnightAttack : public BlackKnightTest, public ::testing::WithParamInterface<AttackCase> {};

// No hero is spawned, so the attack starts from the test's own ChangeState and not from a cast at
// a target.
TEST_P(KnightAttack, TheVolumesFollowTheAttacksStepsInGameTime) {
    const AttackCase c = GetParam();
    auto& knight =
        SpawnNow<BlackKnightController>(KnightConfig(), EnemyType::NormalBoss, glm::vec3(0, 0, 6));
    EXPECT_EQ(Read(knight), (Volumes{true, false, false})) << "a life starts walking";
    knight.ChangeState(c.state);
    EXPECT_EQ(Read(knight), c.during);
    // The checks stand on both sides of each change. For the shield attack, frame 34 is still
    // inside the 36, frame 37 is past them, and 25 more reach frame 62, past the end at 60. The
    // spare frames keep the test from depending on the exact frame of a change.
    Frames(c.finishFrames - 2);
    EXPECT_EQ(Read(knight), c.during);
    Frames(3);
    EXPECT_EQ(Read(knight), c.recovering);
    Frames(c.backFrames + 1);
    EXPECT_EQ(Read(knight), (Volumes{true, false, false}));
}

// While striking, the body and one weapon are live; during recovery even the body volume is off.
// The straight attack strikes for 66 frames (1.1 s) and recovers for 9 (0.15 s).
INSTANTIATE_TEST_SUITE_P(
    Cases, KnightAttack,
    ::testing::Values(
        AttackCase{"ShieldAttack", {true, true, false}, 36, {false, false, false}, 24},
        AttackCase{"StraightAttack", {true, false, true}, 66, {false, false, false}, 9}));

TEST_F(BlackKnightTest, ACastOfItsShieldSkillStartsTheShieldStepsAndAnotherLifeStartsClean) {
    SpawnHero(glm::vec3(0.0f));
    auto config = KnightConfig();
    auto& knight =
        SpawnNow<BlackKnightController>(config, EnemyType::NormalBoss, glm::vec3(0, 0, 6));
    // The hero is 6 away and the skill reaches 10, so the knight casts by itself, without a
    // ChangeState from the test.
    Frames(2);
    EXPECT_EQ(knight.currentState, "ShieldAttack");
    EXPECT_EQ(Read(knight), (Volumes{true, true, false}));
    // It dies in the middle of the attack and comes back from its pool, out of its skill's
    // range: the old steps are gone.
    Kill(knight);
    Frames(1);
    auto& again =
        SpawnNow<BlackKnightController>(config, EnemyType::NormalBoss, glm::vec3(0, 0, 30));
    // The pool must hand back the same object, or the checks below would say nothing about steps
    // left from the former life.
    ASSERT_EQ(&again, &knight);
    EXPECT_EQ(Read(again), (Volumes{true, false, false}));
    // Steps still running from the first life would by now be between frame 36 and frame 60, where
    // the body volume is off, so the next check would catch them.
    Frames(40);
    EXPECT_EQ(Read(again), (Volumes{true, false, false}));
}

TEST_F(BlackKnightTest, WalkingItIgnoresTheHerosBodyButNotItsWeapons) {
    auto& knight =
        SpawnNow<BlackKnightController>(KnightConfig(), EnemyType::NormalBoss, glm::vec3(0, 0, 6));
    // Sends damage through the enemy's own event and returns what it really took, so an ignored
    // hit reads as 0. The weapon is null, which leaves the origin as the only difference between
    // hits.
    const auto hit = [&knight](Game::DamageOrigin origin) {
        const std::int64_t before = knight.CurrentHealth();
        knight.OnHealthValueChange.Invoke(nullptr, origin, -10, false, false);
        return before - knight.CurrentHealth();
    };
    knight.ChangeState(BlackKnightController::State_Walk);
    EXPECT_EQ(hit(Game::DamageOrigin::Hero), 0);
    EXPECT_EQ(hit(Game::DamageOrigin::Arrow), 10);
    // The protection belongs to the walking state and not to the knight: the same hit by the hero
    // now costs 10.
    knight.ChangeState(BlackKnightController::State_ShieldAttack);
    EXPECT_EQ(hit(Game::DamageOrigin::Hero), 10);
}

class SimpleBossTest : public ControllerFixture {
protected:
    // Both attacks get a volume, so a test need not know which one the boss picks. The inner
    // functions run later, when a body or a volume is built, and therefore hold the range and the
    // volume maker by value.
    std::shared_ptr<EnemyConfig> BossConfig(float range) {
        const auto volume = [](const std::string& key) {
            return Engine::ObjectTemplate(key, [](Engine::SceneObject& root) {
                auto& box = root.AddComponent<Engine::BoxCollider>();
                box.SetTrigger(true);
                // The arming delay acts on this collider, so it has to be set before the volume is
                // used.
                root.AddComponent<Game::EnemyAttack>().attackCollider = &box;
            });
        };
        return Config("Naga", 300,
                      ControllerBody<Game::SimpleBossController>(
                          "Body_Naga",
                          [range, volume](Engine::SceneObject&, Game::SimpleBossController& boss) {
                              boss.attackRange = range;
                              boss.explosionAttack = volume("Explosion");
                              boss.rainAttack = volume("Rain");
                          }));
    }
};

TEST_F(SimpleBossTest, AtExactlyItsRangeItWaitsAndInsideItAttacksOnceAtATime) {
    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f));
    // The volume lands on the hero as a child of the boss, and the hero's charge takes anything
    // under an enemy for its body: without its touch volume the hero only stands as the target.
    hero.GetSceneObject().GetComponent<Engine::SphereCollider>()->SetEnabled(false);
    auto& boss = SpawnNow<Game::SimpleBossController>(BossConfig(2.0f), EnemyType::NormalBoss,
                                                      glm::vec3(0, 0, 2));
    // The distance equals the range of 2, and half a second passes without an attack. At 1.9 a
    // single frame is enough to start one, so the range itself does not count as inside.
    Frames(30);
    EXPECT_FALSE(boss.isAttacking);
    EXPECT_TRUE(boss.castObjList().empty());

    boss.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.9f));
    Frames(1);
    ASSERT_TRUE(boss.isAttacking);
    // Past the longest wind-up (0.6 s) one volume stands on the hero, a child of the boss.
    Frames(40);
    ASSERT_EQ(boss.castObjList().size(), 1u);
    // Held as a Ref because it is read again after the boss's death, when it must give null; a raw
    // pointer could not show that.
    const Engine::Ref<Engine::SceneObject> volume = boss.castObjList()[0];
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Parent(), &boss.GetSceneObject());
    EXPECT_TRUE(boss.isAttacking);
    EXPECT_LT(glm::length(volume->GetTransform().Position()), 0.001f);
    auto* attack = volume->GetComponent<Game::EnemyAttack>();
    ASSERT_NE(attack, nullptr);
    // The template sets no attack value, so this one has to come from the boss.
    EXPECT_FLOAT_EQ(attack->baseAttack, boss.attack);
    // Its volume is armed 0.5 s after it was placed, at the latest 1.1 s after the attack began.
    Frames(30);
    // About 71 frames have passed since the boss came into range, or 1.18 s, which is beyond the
    // latest arming at 1.1 s.
    EXPECT_TRUE(attack->attackCollider->Enabled());

    // Killed, its volumes go with it, and the next life starts idle.
    Kill(boss);
    Frames(1);
    EXPECT_EQ(volume.Get(), nullptr);
    // At 5 away with a range of 2 no new attack can begin, so a true flag here could only be left
    // over from the former life.
    auto& again = SpawnNow<Game::SimpleBossController>(BossConfig(2.0f), EnemyType::NormalBoss,
                                                       glm::vec3(0, 0, 5));
    EXPECT_FALSE(again.isAttacking);
}

// Here the hero keeps its touch volume, and the range of 20 lets the boss attack from where it
// stands at z = 10.
TEST_F(SimpleBossTest, AHeroStandingInItsAttackVolumeDoesNotRunTheBossDown) {
    SpawnHero(glm::vec3(0.0f));
    auto& boss = SpawnNow<Game::SimpleBossController>(BossConfig(20.0f), EnemyType::NormalBoss,
                                                      glm::vec3(0, 0, 10));
    // Wind-up, placing and arming: the volume is live around the hero's touch volume.
    Frames(120);
    // Health checks would prove nothing if no volume had been placed and armed, so both are
    // confirmed first. The checks after that rule out the boss's death, not every loss of health.
    ASSERT_FALSE(boss.castObjList().empty());
    auto* attack = boss.castObjList()[0]->GetComponent<Game::EnemyAttack>();
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->attackCollider->Enabled());
    EXPECT_FALSE(boss.IsDead());
    EXPECT_GT(boss.CurrentHealth(), 0);
}

TEST_F(SimpleBossTest, TheArmingDelayIsCountedInGameTime) {
    Engine::SceneObject& object = world.CreateObject("Volume");
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.SetTrigger(true);
    auto& attack = object.AddComponent<Game::EnemyAttack>();
    attack.attackCollider = &box;
    Frames(1);
    EXPECT_FALSE(box.Enabled());
    // With the time scale at 0, these 60 frames add nothing to the delay, though they would
    // otherwise be a full second. Only the frame before and the 31 after count: 32 frames are 0.53
    // s, just over the half second.
    world.GetTime().timeScale = 0.0f;
    Frames(60);
    EXPECT_FALSE(box.Enabled()) << "a paused game holds the volume back";
    world.GetTime().timeScale = 1.0f;
    Frames(31);
    EXPECT_TRUE(box.Enabled());
}

TEST_F(ControllerFixture, TheSoldierBossGivesItsOriginsAndFallsBackToItselfWithoutOne) {
    auto config = Config(
        "Soldier", 500,
        ControllerBody<Game::SoldierBossMonsterController>(
            "Body_Soldier",
            [](Engine::SceneObject& root, Game::SoldierBossMonsterController& boss) {
                // An origin is a child with a local offset, so it moves with the boss: at z = 10
                // an offset of -0.5 gives 9.5.
                const auto node = [&root](const glm::vec3& offset) {
                    Engine::SceneObject& made = root.GetWorld().CreateObject("Origin", &root);
                    made.GetTransform().SetLocalPosition(offset);
                    return Engine::Ref<Engine::SceneObject>(&made);
                };
                boss.StraightProjectileOrigin = node({0.0f, 1.0f, -0.5f});
                boss.DoubleProjectileOrigin = {node({-0.5f, 1.0f, 0.0f}), node({0.5f, 1.0f, 0.0f})};
            }));
    auto& boss = SpawnNow<Game::SoldierBossMonsterController>(config, EnemyType::LevelBoss,
                                                              glm::vec3(0, 0, 10));
    // Asking through the interfaces also shows that the controller implements all three of them.
    Skill::IStraightProjectile& straight = boss;
    Skill::IDoubleProjectile& twin = boss;
    Skill::IHeavyProjectile& heavy = boss;
    EXPECT_EQ(straight.GetStraightProjectileStartPos(), glm::vec3(0.0f, 1.0f, 9.5f));
    EXPECT_EQ(twin.GetDoubleProjectileStartPos(),
              (std::vector<glm::vec3>{{-0.5f, 1.0f, 10.0f}, {0.5f, 1.0f, 10.0f}}));
    // No origin was set for the heavy projectile, so the answer is the boss's own position,
    // without any added height.
    EXPECT_EQ(heavy.GetHeavyProjectileStartPos(), glm::vec3(0.0f, 0.0f, 10.0f));
}

}  // namespace

}  // namespace Quarn::EnemyAiTest
