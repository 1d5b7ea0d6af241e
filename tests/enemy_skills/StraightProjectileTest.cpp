// The straight projectile cast in a running frame loop with physics: the enemy turns to the
// hero, telegraphs, fires, and the shot hurts the hero through its health channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "creatures/enemy/IProjectileStart.h"
#include "enemy_skills/processes/StraightProjectileSkillProcess.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "engine/core/Transform.h"
#include "tests/creatures/WeaponFixture.h"
#include "tests/enemy_skills/processes/ShotFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

using Game::EnemyNormalProjectile;
using Game::StraightProjectileSkillProcess;

/// An enemy with start points of its own and a chosen action speed, casting as the enemy
/// controllers do: the process, then the cooldown.
class SoldierDummy : public Game::BaseEnemy,
                     public Game::IStraightProjectile,
                     public Game::IHeavyProjectile {
public:
    // Nothing is awaited here, so the cooldown is set as soon as the skill's CastSkill call
    // returns, while the shot itself may still be many frames away.
    Engine::Task<void> CastSkill(Skill::BaseSkill* skill) override {
        skill->CastSkill(*this);
        SetSkillCD(skill);
        co_return;
    }
    glm::vec3 GetStraightProjectileStartPos() override { return straightStart; }
    glm::vec3 GetHeavyProjectileStartPos() override { return heavyStart; }
    float GetActionCoef() const override { return actionCoef; }
    glm::vec3 straightStart{0.0f};
    glm::vec3 heavyStart{0.0f};
    float actionCoef = 1.0f;
};

class StraightProjectileTest : public EnemyShotsTest::ShotFixture {
protected:
    // The base SetUp runs first, then one process and one skill config are made that every enemy
    // in a test shares. A test may therefore change the process after SetUp, but the change
    // applies to all its casters.
    void SetUp() override {
        ShotFixture::SetUp();
        process = std::make_shared<StraightProjectileSkillProcess>();
        process->animDelay = 0.2f;
        // The time cooldown of 100 s is far longer than the few hundred frames a test runs, so an
        // enemy's second cast cannot blur the shot counts.
        skill = CreatureTest::MakeSkill("bolt", {{Skill::SkillCDType::Time, 100.0f}});
        skill->skillProcess = process;
        skill->atkMultiplier = 2.0f;
        skill->flySpeed = 6.0f;
        skill->atkRange = 10.0f;
        skill->castObj = CreatureTest::ProjectileTemplate<EnemyNormalProjectile>("Bolt", &shots);
    }

    // This hides the base fixture's Enemy template, which is why the call inside is qualified, and
    // it hands each soldier the shared skill.
    SoldierDummy& Enemy(const glm::vec3& at) { return ShotFixture::Enemy<SoldierDummy>(at, skill); }

    std::shared_ptr<StraightProjectileSkillProcess> process;
    std::shared_ptr<Skill::SkillConfig> skill;
    // Filled by the projectile template in the order the shots are made. The pointers are raw and
    // do not notice a shot's end, so a test that outlives a shot watches it through an Engine::Ref
    // instead.
    std::vector<EnemyNormalProjectile*> shots;
};

TEST_F(StraightProjectileTest, TurnsTelegraphsFiresAndHurtsTheHeroThroughItsChannel) {
    int telegraphs = 0;
    // The template's callback runs once for each aim object made, so counting its calls counts the
    // telegraphs.
    process->aimObj =
        Engine::ObjectTemplate("Aim", [&telegraphs](Engine::SceneObject&) { ++telegraphs; });
    Game::BaseHero& hero = Hero(glm::vec3(0.5f, 0.3f, 0.0f));
    // The hero stands 0.5 to the side over 6 units of depth, about 4.8 degrees off the z axis, so
    // that turning and aiming at it can be measured.
    SoldierDummy& enemy = Enemy(glm::vec3(0.0f, 0.0f, 6.0f));
    const glm::vec3 facing = enemy.GetTransform().Forward();

    enemy.CheckSkillCast();
    // At 60 frames a second 17 frames are about 0.28 s, just short of the turn's end; the next 10
    // bring it to 0.45 s, inside the telegraph.
    Frames(17);  // the turn of 0.3 s
    EXPECT_EQ(telegraphs, 0);
    Frames(10);
    EXPECT_EQ(telegraphs, 1) << "the telegraph follows the turn";
    EXPECT_TRUE(shots.empty()) << "and the shot waits for the telegraph";
    // The clamp is needed because rounding can push the dot product of two unit vectors slightly
    // past 1, where acos returns NaN.
    const float turned = glm::degrees(
        std::acos(std::clamp(glm::dot(facing, enemy.GetTransform().Forward()), -1.0f, 1.0f)));
    EXPECT_GT(turned, 1.0f);
    EXPECT_LE(turned, 30.01f) << "three turns of at most 10 degrees";

    // That makes 67 frames, about 1.12 s, against a shot due at 0.8 s. At 6 units a second it has
    // flown only some 2 of its 6 units, so it can still be examined before it reaches the hero.
    Frames(40);  // the telegraph's 0.3 s, then the 0.2 s delay
    ASSERT_EQ(shots.size(), 1u);
    EnemyNormalProjectile& shot = *shots[0];
    EXPECT_FLOAT_EQ(shot.Damage(), 20.0f) << "attack 10 x multiplier 2";
    // The shot lives longer than the skill's attack range of 10, so it can pass a hero at the edge
    // of that range.
    EXPECT_FLOAT_EQ(shot.LiveDistance(), 12.0f);
    EXPECT_FLOAT_EQ(shot.GetTransform().Position().y, 0.3f) << "at the hero's height";
    // The line starts at the enemy's x and z but at the hero's height, so the expected flight is
    // level. Both vectors have length 1, and a dot product of 1 means they point the same way.
    const glm::vec3 toHero = glm::normalize(glm::vec3(0.5f, 0.3f, 0.0f) - glm::vec3(0, 0.3f, 6));
    EXPECT_NEAR(glm::dot(shot.Direction(), toHero), 1.0f, 1e-5f);
    ASSERT_EQ(enemy.castObjList().size(), 1u);
    EXPECT_EQ(enemy.castObjList()[0].Get(), &shot.GetSceneObject()) << "recorded on the caster";
    const Engine::Ref<Engine::SceneObject> flying(&shot.GetSceneObject());

    // By now the shot has flown for about 109 frames at 0.1 a frame, near 10.9 units: past the
    // hero at 6 but short of its 12. The 60 frames further down take it beyond 12.
    Frames(90);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].weapon, nullptr);
    EXPECT_EQ(hits[0].origin, Game::DamageOrigin::EnemyAttack);
    EXPECT_EQ(hits[0].change, -15) << "20 less the hero's defence of 5";
    EXPECT_FALSE(hits[0].crit);
    // The run's player data and the hero component must agree on the health left, 100 less 15.
    EXPECT_EQ(run->m_PlayerData().Health.Value(), 85);
    EXPECT_EQ(hero.CurrentHealth(), 85);
    EXPECT_TRUE(flying) << "without a hit effect the shot flies on";
    Frames(60);
    EXPECT_FALSE(flying) << "and ends past its live distance";
}

TEST_F(StraightProjectileTest, UnaimedShotsGoDownTheLaneAndBehindTheHeroNothingIsCast) {
    // With no turn, no aim object and no delay there is nothing to wait for, so three frames are
    // enough for the shot to appear.
    process->IsAimHero = false;
    process->animDelay = 0.0f;
    Hero(glm::vec3(0.5f, 0.2f, 2.0f));
    SoldierDummy& level = Enemy(glm::vec3(-0.5f, 0.0f, 2.0f));  // equal z: not behind
    // This enemy's z is smaller than the hero's 2.0, which is what counts as behind; the other one
    // sits exactly on the boundary and must still cast.
    SoldierDummy& behind = Enemy(glm::vec3(0.0f, 0.0f, 1.5f));
    const glm::quat facing = level.GetTransform().Rotation();
    level.CheckSkillCast();
    behind.CheckSkillCast();
    Frames(3);
    ASSERT_EQ(shots.size(), 1u);
    // Compared exactly, since an unaimed shot takes the lane's fixed direction and nothing is
    // computed from the hero's place.
    EXPECT_EQ(shots[0]->Direction(), glm::vec3(0.0f, 0.0f, -1.0f));
    const glm::vec3 at = shots[0]->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, -0.5f);
    EXPECT_FLOAT_EQ(at.y, 0.2f) << "at the hero's height";
    EXPECT_LT(at.z, 2.0f) << "flying down the lane";
    EXPECT_EQ(level.GetTransform().Rotation(), facing) << "no turn";
    // With one shot in total and nothing recorded on this enemy, that shot must belong to the
    // level one.
    EXPECT_TRUE(behind.castObjList().empty());
}

// One row of the start point table: which sources are switched on and where the shot must then
// start. The expected y is the hero's in every row, so x and z tell which source was taken.
struct SpawnCase {
    // Becomes the test's name suffix, so it must be unique and made of letters and digits only.
    const char* name;
    bool inheritStraight;
    bool inheritHeavy;
    bool offersOrigin;
    glm::vec3 expected;  // with the soldier at (0, 0, 8), the hero at y 0.4
};

class SpawnPointTest : public StraightProjectileTest,
                       public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnPointTest, TheStartFollowsItsOrderOfPreference) {
    const SpawnCase& c = GetParam();
    // The offset shows only when the enemy's own position is used, moving z from 8 to 9; the
    // muzzle and the two start points are expected without it.
    process->zOffset = 1.0f;
    process->isInheritStraightProjectile = c.inheritStraight;
    process->isInheritHeavyProjectile = c.inheritHeavy;
    Hero(glm::vec3(0.0f, 0.4f, 0.0f));
    SoldierDummy& soldier = Enemy(glm::vec3(0.0f, 0.0f, 8.0f));
    // Each candidate start has an x of its own (1, -1, 0.25 and the soldier's 0), so a wrong
    // choice cannot match by chance. Their heights differ from 0.4 to show that the hero's height
    // replaces them.
    soldier.straightStart = glm::vec3(1.0f, 2.0f, 7.0f);
    soldier.heavyStart = glm::vec3(-1.0f, 2.0f, 9.0f);
    if (c.offersOrigin) {
        Engine::SceneObject& origin = world.CreateObject("Muzzle", &soldier.GetSceneObject());
        origin.GetTransform().SetPosition(glm::vec3(0.25f, 1.0f, 7.5f));
        soldier.m_projectileShootOrigin = &origin;
    }
    // Asks the process directly, with no cast and no frames, so only the choice of the point is
    // tested.
    EXPECT_EQ(process->SpawnPoint(soldier), c.expected);
}

// Read from the bottom of the order upwards: the own position gives way to the muzzle, the muzzle
// to the heavy start, and the straight start wins with all three on offer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnPointTest,
    ::testing::Values(SpawnCase{"OwnPositionWithOffset", false, false, false, {0, 0.4f, 9}},
                      SpawnCase{"ShootOrigin", false, false, true, {0.25f, 0.4f, 7.5f}},
                      SpawnCase{"StraightStart", true, true, true, {1, 0.4f, 7}},
                      SpawnCase{"HeavyStart", false, true, true, {-1, 0.4f, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StraightProjectileTest, DoubleActionSpeedHalvesTheDelayAndDoublesTheSpeed) {
    process->IsAimHero = false;
    process->animDelay = 0.5f;
    Hero(glm::vec3(0.0f, 0.0f, 0.0f));
    SoldierDummy& quick = Enemy(glm::vec3(0.0f, 0.0f, 5.0f));
    quick.actionCoef = 2.0f;
    quick.CheckSkillCast();
    // Half a second at double speed is 0.25 s, or 15 frames: no shot after 14, one by 16. The
    // flight speed doubles too, from 6 to 12.
    Frames(14);
    EXPECT_TRUE(shots.empty());
    Frames(2);
    ASSERT_EQ(shots.size(), 1u) << "a quarter second at double speed";
    EXPECT_FLOAT_EQ(shots[0]->Speed(), 12.0f);
}

TEST_F(StraightProjectileTest, APausedGameHoldsTheCast) {
    process->IsAimHero = false;
    Hero(glm::vec3(0.0f));
    SoldierDummy& enemy = Enemy(glm::vec3(0.0f, 0.0f, 5.0f));
    enemy.CheckSkillCast();
    // Time stops right after the cast has begun, so the 0.2 s delay is still fully ahead. The 120
    // frames add no game time, and the delay then needs 12 of the last 14.
    world.GetTime().timeScale = 0.0f;
    Frames(120);
    EXPECT_TRUE(shots.empty());
    world.GetTime().timeScale = 1.0f;
    Frames(14);
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(StraightProjectileTest, DeathDuringTheTelegraphStopsTheShotButNotDuringTheDelay) {
    process->aimObj = Engine::ObjectTemplate("Aim", [](Engine::SceneObject&) {});
    // With an aim object the 0.3 s telegraph wait is part of the cast, and with aiming off it
    // starts at once: about 18 frames of telegraph, then 30 of delay.
    process->IsAimHero = false;
    process->animDelay = 0.5f;
    Hero(glm::vec3(0.0f));
    SoldierDummy& early = Enemy(glm::vec3(-0.5f, 0.0f, 5.0f));
    SoldierDummy& late = Enemy(glm::vec3(0.5f, 0.0f, 5.0f));
    early.CheckSkillCast();
    late.CheckSkillCast();
    Frames(5);
    // Frame 5 falls inside the telegraph. The other enemy dies at frame 30, after the telegraph
    // but before its shot is due at about frame 48.
    early.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -50, false, false);
    Frames(25);  // past the telegraph wait
    late.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -50, false, false);
    ASSERT_TRUE(early.IsDead() && late.IsDead());
    Frames(40);
    ASSERT_EQ(shots.size(), 1u);
    // Unaimed shots keep their caster's x, so 0.5 identifies the one that fired.
    EXPECT_FLOAT_EQ(shots[0]->GetTransform().Position().x, 0.5f) << "the late one still fires";
}

TEST_F(StraightProjectileTest, AShotWithNoDirectionStaysAndEndsByItsCountedTravel) {
    Engine::SceneObject* object = skill->castObj.Instantiate(world, nullptr);
    object->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 3.0f));
    auto& shot = *object->GetComponent<EnemyNormalProjectile>();
    // Speed 3 and a live distance of 1, but a zero direction. Travel is counted from the speed,
    // 0.05 a step, not from the distance moved; otherwise a shot that stands still would never
    // end.
    shot.Setup(10.0f, 3.0f, 1.0f, glm::vec3(0.0f), nullptr, 0.0f);
    const Engine::Ref<Engine::SceneObject> alive(object);
    Frames(19);  // 3 units/s: one unit of counted travel takes 20 steps
    ASSERT_TRUE(alive);
    EXPECT_EQ(object->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 3.0f));
    Frames(3);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
