// The fleeing run: straight ahead of the hero, the turn aside, and the death at its end that
// counts as an enemy's death and releases it once; a pooled enemy's new life starts afresh.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_skills/movement/RunSkillProcess.h"
#include "engine/core/LogCapture.h"
#include "run/formula/GameFormula.h"
#include "tests/enemy_skills/ProcessFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

using Game::RunSkillProcess;

// Steps simulated time through a fleeing skill and reads the caster's velocity, pose and pool
// state at chosen moments. SetUp builds one process and one config with a physics body, which the
// first two tests share: each spawns an enemy, casts, advances the clock, and tells death from
// escape by two counters, the fixture's run deaths and escapes. The last test builds its own
// configs, because it needs a caster without a body and a process that was never bound to its
// caster.
class FleeTest : public ProcessFixture {
protected:
    // The base SetUp has to come first, since the lines after it use run. A relativeSpeed of 1
    // makes the expected speed the hero's plus exactly 1.
    void SetUp() override {
        ProcessFixture::SetUp();
        SpawnHero(glm::vec3(0.0f));
        flee = std::make_shared<RunSkillProcess>();
        flee->relativeSpeed = 1.0f;
        config = ProcessConfig("Thief", flee, 40, true);
        CountRunDeaths();
        run->OnEnemyTooFar.Add([this](Game::BaseEnemy*) { ++escapes; });
    }
    // Needs an enemy whose config asked for a body; the component pointer is used unchecked.
    glm::vec3 Velocity(Game::BaseEnemy& enemy) {
        return enemy.GetSceneObject().GetComponent<Engine::PhysicsBody>()->Velocity();
    }
    float HeroSpeed() { return std::abs(run->Formula().GetPlayerSpeedForward()); }

    std::shared_ptr<RunSkillProcess> flee;
    std::shared_ptr<EnemyConfig> config;
    int escapes = 0;
};

TEST_F(FleeTest, TheEnemyRunsAheadTurnsAsideStandsAndDiesOnce) {
    auto& thief = SpawnAt(config, glm::vec3(0.0f, 0.0f, 6.0f));
    EXPECT_EQ(thief.GetTransform().Forward(), glm::vec3(0, 0, 1)) << "bound facing up the lane";
    Cast(thief);
    const float speed = HeroSpeed() + 1.0f;
    EXPECT_EQ(Velocity(thief), glm::vec3(0.0f, 0.0f, speed));
    // Stops 0.1 s short of the turn. The next reads fall at 10.9 s, inside it, and at 12.1 s,
    // after it.
    Seconds(9.9f);
    EXPECT_EQ(Velocity(thief), glm::vec3(0.0f, 0.0f, speed)) << "10 s straight";
    Seconds(1.0f);
    const glm::vec3 turning = Velocity(thief);
    EXPECT_NEAR(glm::length(turning), speed, 1e-3f) << "the turn keeps the run's speed";
    EXPECT_GT(std::abs(turning.x), 0.05f) << "and bends it aside";
    Seconds(1.2f);
    EXPECT_EQ(Velocity(thief), glm::vec3(0.0f)) << "it stands once the turn is done";
    const float yaw = thief.GetTransform().EulerAngles().y;
    // The remainder folds the yaw into -180 to 180, so 310 reads as -50, and the absolute value
    // accepts a turn to either side.
    EXPECT_NEAR(std::abs(std::remainder(yaw, 360.0f)), 50.0f, 0.5f);
    Seconds(2.7f);
    EXPECT_TRUE(thief.IsActiveAndEnabled()) << "15 s after the cast it goes";
    Seconds(0.2f);
    EXPECT_FALSE(thief.IsActiveAndEnabled()) << "back in its pool";
    EXPECT_TRUE(thief.IsDead());
    EXPECT_EQ(RunDeaths(), 1) << "the end of its run is its death";
    EXPECT_EQ(escapes, 0) << "not an enemy left behind";
    Seconds(5.0f);
    EXPECT_EQ(RunDeaths(), 1) << "and it dies once";
}

TEST_F(FleeTest, AKilledRunnerTakenOutAgainStartsItsNewLifeUntouched) {
    auto& thief = SpawnAt(config, glm::vec3(0.0f, 0.0f, 6.0f));
    Cast(thief);
    Seconds(5.0f);
    Kill(thief);
    EXPECT_EQ(RunDeaths(), 1);
    Seconds(3.0f);
    auto& again = SpawnAt(config, glm::vec3(0.5f, 0.0f, 20.0f));
    // Without the same object back from the pool, the checks below would say nothing about the old
    // run.
    ASSERT_EQ(&again, &thief);
    EXPECT_EQ(Velocity(again), glm::vec3(0.0f)) << "the binding stopped the old run";
    // Now 20 s after the old cast, past both its turn at 10 s and its end at 15 s.
    Seconds(12.0f);
    EXPECT_EQ(Velocity(again), glm::vec3(0.0f)) << "no turn of the old run reaches it";
    EXPECT_TRUE(again.IsActiveAndEnabled()) << "nor its escape";
    EXPECT_EQ(escapes, 0);
}

TEST_F(FleeTest, ACasterNeverBoundOrWithoutABodyIsToldAndStays) {
    Engine::LogCapture log;
    auto& rooted = SpawnAt(ProcessConfig("Rooted", flee, 40, false), glm::vec3(0, 0, 6));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no physics body"));
    Cast(rooted);
    Seconds(16.0f);
    EXPECT_TRUE(rooted.IsActiveAndEnabled());
    EXPECT_EQ(rooted.GetTransform().Position(), glm::vec3(0, 0, 6));

    // A creature this asset was never bound to.
    RunSkillProcess stranger;
    auto& other = SpawnAt(ProcessConfig("Other", nullptr, 40, true), glm::vec3(0, 0, 7));
    // Started directly, because the enemy's own config carries no process and so binds nothing to
    // this one.
    stranger.SkillStart(&other).Detach();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "never given"));
    Seconds(1.0f);
    EXPECT_EQ(other.GetSceneObject().GetComponent<Engine::PhysicsBody>()->Velocity(),
              glm::vec3(0.0f));
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
