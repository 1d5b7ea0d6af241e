// The movement processes on enemies from the spawner's pools: drift, lunge, launch, face,
// pull, walk after the hero and wake, each for the life of the enemy that cast it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "enemy_skills/movement/EnemyMoveProcesses.h"
#include "engine/core/LogCapture.h"
#include "engine/render/anim/Animator.h"
#include "engine/render/anim/AnimatorControllerAsset.h"
#include "run/RunRandom.h"
#include "tests/enemy_skills/ProcessFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

using Game::AttrackSkillProcess;
using Game::DragonWakeProcess;
using Game::EnemyGoStraightSkillProcess;
using Game::KeepRandomMoveSkillProcess;
using Game::RotateToPlayerProcess;
using Game::WalkForwardSkillProcess;
using Game::WalkToHeroSkillProcess;

// Runs each movement process against simulated time and compares positions, velocities or collider
// sizes with worked values. Most tests follow one path: spawn the hero, put the process in a
// config, spawn an enemy from it, cast, advance the clock and read the result. Several then kill
// the caster, and some take the same object from the pool again, to show that a cast ends with the
// life that began it. The two tests of random draws call the process directly and need no enemy.
class MovementProcessTest : public ProcessFixture {};

// A starting x and the lowest and highest target that may be drawn from it.
struct DriftCase {
    float from;
    float min;
    float max;
};

TEST_F(MovementProcessTest, ADriftTargetsItsBandAndTurnsInwardNearAnEdge) {
    KeepRandomMoveSkillProcess drift;  // band of 2, margin 0.25
    // A band of 2 reaches from -1 to 1. At -0.9 the edge is nearer than the margin of 0.25, so the
    // start itself becomes the lower bound; 0.9 mirrors this. From 0 the whole band is open. A
    // start of -1.5, already outside, also serves as its own bound, so the draw leads back in.
    const DriftCase cases[] = {
        {-0.9f, -0.9f, 1.0f}, {0.9f, -1.0f, 0.9f}, {0.0f, -1.0f, 1.0f}, {-1.5f, -1.5f, 1.0f}};
    for (const DriftCase& c : cases) {
        // Both extremes start beyond any expected draw and on the wrong side, so the first draw
        // replaces both.
        float low = 10.0f;
        float high = -10.0f;
        // The widest range is 2.5, so an even draw lands within 0.02 of a given end about once in
        // 125 tries; 2000 tries make a miss at either end very unlikely.
        for (int i = 0; i < 2000; ++i) {
            const float x = drift.GetNextRandomPosX(c.from);
            low = std::min(low, x);
            high = std::max(high, x);
        }
        EXPECT_GE(low, c.min) << "from " << c.from;
        EXPECT_LE(high, c.max) << "from " << c.from;
        EXPECT_NEAR(low, c.min, 0.02f) << "the whole range is drawn, from " << c.from;
        EXPECT_NEAR(high, c.max, 0.02f) << "from " << c.from;
    }
}

// The shared processes and the enemies' skill choice live as long as the program: a second
// seeded road in one program must draw what the first drew, not go on from where it stopped.
TEST_F(MovementProcessTest, SeedingTheRunStartsTheSharedDrawsOverAndNothingElseDoes) {
    KeepRandomMoveSkillProcess drift;
    // Takes from both shared sources in turn, so one comparison covers the drift and the skill
    // choice. The whole numbers up to 1000 are exact as floats.
    const auto draws = [&drift] {
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            seen.push_back(drift.GetNextRandomPosX(0.0f));
            seen.push_back(static_cast<float>(Game::BaseEnemy::SkillChoiceRandom().Range(0, 1000)));
        }
        return seen;
    };
    Game::RunRandom::Seed(7);
    const std::vector<float> first = draws();
    const std::vector<float> goingOn = draws();
    EXPECT_NE(goingOn, first) << "without a new seed the sequence goes on";
    Game::RunRandom::Seed(99);  // the seed of the run's own source is not theirs
    EXPECT_EQ(draws(), first);
}

TEST_F(MovementProcessTest, ADriftKeepsItsEnemyInTheBandAndNeverMovesALaterLife) {
    SpawnHero(glm::vec3(0.0f));
    auto drift = std::make_shared<KeepRandomMoveSkillProcess>();
    auto config = ProcessConfig("Drifter", drift);
    auto& enemy = SpawnAt(config, glm::vec3(0.0f, 0.0f, 8.0f));
    Cast(enemy);
    float seen = 0.0f;
    // Checked frame by frame, since a step outside the band and back would not show in the final
    // position.
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        const glm::vec3 at = enemy.GetTransform().Position();
        ASSERT_LE(std::abs(at.x), 1.0f + 1e-4f);
        EXPECT_FLOAT_EQ(at.z, 8.0f) << "only x drifts";
        seen = std::max(seen, std::abs(at.x));
    }
    // An enemy that stood still would pass the band check as well, so some movement is demanded.
    EXPECT_GT(seen, 0.1f) << "it moved";

    Kill(enemy);
    Frames(2);
    auto& again = SpawnAt(config, glm::vec3(0.3f, 0.0f, 12.0f));
    ASSERT_EQ(&again, &enemy) << "the pool gave the same body back";
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(again.GetTransform().Position().x, 0.3f)
        << "the old life's drift stopped with it; the new life was never cast";
}

TEST_F(MovementProcessTest, ALungeWidensTheBodyAcrossTheLaneAndPutsItBack) {
    SpawnHero(glm::vec3(0.0f));
    auto lunge = std::make_shared<WalkForwardSkillProcess>();
    auto& enemy = SpawnAt(ProcessConfig("Lunger", lunge), glm::vec3(0.2f, 0.0f, 6.0f));
    auto* box = enemy.GetSceneObject().GetComponent<Engine::BoxCollider>();
    // Unequal sides show that only x grows, from 1 to 11, while y and z stay.
    box->SetSize(glm::vec3(1.0f, 2.0f, 1.0f));
    Cast(enemy);
    EXPECT_EQ(box->Size(), glm::vec3(11.0f, 2.0f, 1.0f));
    Seconds(0.5f);
    EXPECT_NEAR(enemy.GetTransform().Position().z, 5.5f, 0.05f) << "halfway, linearly";
    Seconds(0.6f);
    EXPECT_EQ(box->Size(), glm::vec3(1.0f, 2.0f, 1.0f));
    // The lunge ends where it began: z goes from 6 toward 5 and is back at exactly 6 by 1.1 s.
    EXPECT_EQ(enemy.GetTransform().Position(), glm::vec3(0.2f, 0.0f, 6.0f));
}

TEST_F(MovementProcessTest, ALungeCutShortByDeathRestoresTheBodyAndLeavesTheNextLifeAlone) {
    SpawnHero(glm::vec3(0.0f));
    auto lunge = std::make_shared<WalkForwardSkillProcess>();
    auto config = ProcessConfig("Lunger", lunge);
    auto& enemy = SpawnAt(config, glm::vec3(0.0f, 0.0f, 6.0f));
    Cast(enemy);
    Seconds(0.3f);
    Kill(enemy);
    auto* box = enemy.GetSceneObject().GetComponent<Engine::BoxCollider>();
    // The test advances no time between the kill and this read, so the size must be restored by
    // the death itself, not by the lunge running out.
    EXPECT_EQ(box->Size(), glm::vec3(1.0f)) << "the end step gives the body back";
    auto& again = SpawnAt(config, glm::vec3(-0.4f, 0.0f, 20.0f));
    ASSERT_EQ(&again, &enemy);
    // Longer than the roughly 0.7 s the old lunge had left, so a leftover step would have shown by
    // now.
    Seconds(1.5f);
    EXPECT_EQ(again.GetTransform().Position(), glm::vec3(-0.4f, 0.0f, 20.0f));
}

TEST_F(MovementProcessTest, ALaunchWaitsItsWindUpThenSendsTheBodyDownTheLane) {
    SpawnHero(glm::vec3(0.0f));
    auto launch = std::make_shared<EnemyGoStraightSkillProcess>();
    auto& enemy = SpawnAt(ProcessConfig("Charger", launch, 100, true), glm::vec3(0, 0, 9));
    auto* body = enemy.GetSceneObject().GetComponent<Engine::PhysicsBody>();
    Cast(enemy);
    Seconds(1.1f);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f)) << "1.2 s of wind-up";
    // Passes from 1.1 s to 1.3 s, across the end of the wind-up.
    Seconds(0.2f);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f, 0.0f, -2.5f));
    EXPECT_LT(enemy.GetTransform().Position().z, 9.0f);

    // Without a body the launch only waits.
    auto& still = SpawnAt(ProcessConfig("Rooted", launch), glm::vec3(0, 0, 9));
    Cast(still);
    // The same process object serves this second enemy, and 1.5 s is past the moment when it would
    // have launched.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(still.GetTransform().Position().z, 9.0f);
}

TEST_F(MovementProcessTest, FacingTheHeroTurnsTheEnemyTowardIt) {
    SpawnHero(glm::vec3(1.0f, 0.0f, 0.0f));
    auto& enemy = SpawnAt(ProcessConfig("Watcher", std::make_shared<RotateToPlayerProcess>()),
                          glm::vec3(0, 0, 5));
    Cast(enemy);
    Seconds(0.3f);
    // From the hero at (1, 0, 0) to the enemy at (0, 0, 5), so the expected forward is (-1, 0, 5)
    // made unit length.
    const glm::vec3 away = glm::normalize(glm::vec3(0, 0, 5) - glm::vec3(1, 0, 0));
    EXPECT_NEAR(glm::dot(enemy.GetTransform().Forward(), away), 1.0f, 1e-3f)
        << "its forward axis points away from the hero, as every enemy's turn does";
}

// Adds what the pull tests share: a hero known to the run, steering limits of half a unit to each
// side, and a pull with a short wind-up of 0.2 s. The limits are narrow so that a long sideways
// pull has to cross them.
class PullTest : public ProcessFixture {
protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f));
        heroNode = &hero.GetSceneObject();
        run->m_HeroNode = heroNode;
        auto& steering = heroNode->AddComponent<Creature::Enemy::PlayerMoveManager>();
        steering.leftLimit = -0.5f;
        steering.rightLimit = 0.5f;
        pull = std::make_shared<AttrackSkillProcess>();
        pull->animDelay = 0.2f;
    }
    glm::vec3 HeroAt() const { return heroNode->GetTransform().Position(); }

    Engine::SceneObject* heroNode = nullptr;
    std::shared_ptr<AttrackSkillProcess> pull;
};

TEST_F(PullTest, APullDrawsTheHeroTowardTheEnemyOverItsTime) {
    auto& enemy = SpawnAt(ProcessConfig("Puller", pull), glm::vec3(0.0f, 0.0f, 6.0f));
    Cast(enemy);
    Seconds(0.15f);
    EXPECT_EQ(HeroAt(), glm::vec3(0.0f)) << "the wind-up";
    // Now 0.5 s after the cast, the hero is on its way; the read at 0.9 s finds the pull complete.
    Seconds(0.35f);
    EXPECT_GT(HeroAt().z, 0.0f);
    EXPECT_LT(HeroAt().z, 0.5f);
    Seconds(0.4f);
    EXPECT_NEAR(HeroAt().z, 0.5f, 1e-4f);
    EXPECT_NEAR(HeroAt().x, 0.0f, 1e-5f);
}

TEST_F(PullTest, APullTakesTheHeroItsWholeDistanceTowardTheEnemyAcrossAndAlongTheLane) {
    heroNode->GetTransform().SetPosition(glm::vec3(0.4f, 0.0f, 0.0f));
    pull->attrackDist = 2.0f;
    const glm::vec3 at(3.0f, 0.0f, 0.5f);
    auto& enemy = SpawnAt(ProcessConfig("Puller", pull), at);
    Cast(enemy);
    Seconds(1.5f);
    const glm::vec3 from(0.4f, 0.0f, 0.0f);
    // The offset (2.6, 0, 0.5) has length 2.65, so two units along it move x by about 1.96, from
    // 0.4 to 2.36, well past the limit of 0.5, and z by about 0.38.
    const glm::vec3 v = glm::normalize(at - from);
    EXPECT_NEAR(HeroAt().x, from.x + v.x * 2.0f, 1e-4f) << "the steering limits are no bound";
    EXPECT_NEAR(HeroAt().z, from.z + v.z * 2.0f, 1e-4f);
}

// With no distance between them there is no direction to pull in. Normalizing a zero vector would
// give NaN, which compares unequal to zero and would fail the check.
TEST_F(PullTest, AnEnemyStandingOnTheHeroPullsNowhere) {
    auto& enemy = SpawnAt(ProcessConfig("Puller", pull), glm::vec3(0.0f));
    Cast(enemy);
    Seconds(1.0f);
    EXPECT_EQ(HeroAt(), glm::vec3(0.0f));
}

TEST_F(MovementProcessTest, AWalkAfterTheHeroStepsAtTheEnemysActionSpeedUntilItDies) {
    SpawnHero(glm::vec3(0.0f));
    auto walk = std::make_shared<WalkToHeroSkillProcess>();
    auto& enemy = SpawnAt(ProcessConfig("Stalker", walk), glm::vec3(0.0f, 0.0f, 10.0f));
    // Set before the cast, because the first step is taken within it: 2 x 0.1 = 0.2, from 10 to
    // 9.8.
    enemy.SetActionSpeed(2.0f);
    Cast(enemy);
    EXPECT_NEAR(enemy.GetTransform().Position().z, 9.8f, 1e-4f) << "the first step, at once";
    Seconds(1.0f);
    // Ten more steps of 0.2 take 9.8 to 7.8; the tolerance of 0.21 allows for one step more or
    // less.
    EXPECT_NEAR(enemy.GetTransform().Position().z, 7.8f, 0.21f) << "0.2 a step, 10 a second";
    Kill(enemy);
    // Read after the kill, so the walk is held to the place where the enemy died.
    const float fell = enemy.GetTransform().Position().z;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(enemy.GetTransform().Position().z, fell);
}

TEST_F(MovementProcessTest, ASleepingBossWakesAtTheFirstCheckAfterItIsHurt) {
    SpawnHero(glm::vec3(0.0f));
    auto wake = std::make_shared<DragonWakeProcess>();
    wake->boolName = "Sleep";
    std::string error;
    // Sleep defaults to true, so the boss is asleep once the controller is set, with no call to
    // SetBool.
    const auto controller = Engine::AnimatorControllerAsset::FromJson(
        nlohmann::ordered_json::parse(
            R"({"parameters": [{"name": "Sleep", "type": "bool", "default": true}],
                "defaultState": "Idle", "states": [{"name": "Idle", "length": 1.0}]})"),
        error);
    ASSERT_NE(controller, nullptr) << error;
    auto& boss = SpawnAt(ProcessConfig("Dragon", wake, 500), glm::vec3(0, 0, 8));
    auto& animator =
        world.CreateObject("Model", &boss.GetSceneObject()).AddComponent<Engine::Animator>();
    animator.SetController(controller);
    // Opened before the cast to catch each check's message. The log keeps what it has heard, so
    // the absence of True has to be tested before the boss is hurt.
    Engine::LogCapture log;
    Cast(boss);
    Seconds(0.55f);
    EXPECT_TRUE(animator.GetBool("Sleep"));
    EXPECT_TRUE(log.Contains("enemy.MaxHealth > enemy.CurrentHealth? False"));
    EXPECT_FALSE(log.Contains("? True"));
    // The hurt arrives through the health event as a change of -1, with no weapon. The 0.12 s that
    // follow leave room for the next check, which has to see it and clear the bool.
    boss.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -1, false, false);
    Seconds(0.12f);
    EXPECT_TRUE(log.Contains("enemy.MaxHealth > enemy.CurrentHealth? True"));
    EXPECT_FALSE(animator.GetBool("Sleep"));
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
