// Lobbed shots in the frame loop: the arc under the shot's own gravity, where it lands, the hero
// it hurts on the way down, and the water ball and water fall casts that throw them.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_skills/processes/WaterBallSkillProcess.h"
#include "enemy_skills/processes/WaterFallSkillProcess.h"
#include "enemy_skills/projectiles/EnemyThrowProjectile.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/PhysicsBody.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"
#include "tests/enemy_skills/processes/ShotFixture.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Game::EnemyThrowProjectile;

// A small trigger ball with the thrown shot on it. Each instance is noted in the given list by a
// reference that turns empty when the shot ends, so a test can follow its life without owning it.
Engine::ObjectTemplate Lob(std::vector<Engine::Ref<EnemyThrowProjectile>>* made) {
    return Recording<EnemyThrowProjectile>("Lob", made, [](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.1f);
        ball.SetTrigger(true);
        // The body's gravity is switched on here on purpose: Setup has to switch it off, or the
        // shot would fall under two gravities at once.
        root.AddComponent<Engine::PhysicsBody>().SetUseGravity(true);
        root.AddComponent<EnemyThrowProjectile>();
    });
}

class LobbedShotTest : public ShotFixture {
protected:
    /// Frames until the lob ends; its last position before it did.
    int FlyOut(const Engine::Ref<EnemyThrowProjectile>& lob, glm::vec3& last, int limit = 400) {
        int frames = 0;
        while (lob && frames < limit) {
            // The position is read before the frame that may end the lob, so the last one read is
            // still valid. A lob that is already gone gives 0 frames and leaves the position as it
            // was.
            last = lob->GetTransform().Position();
            Frames(1);
            ++frames;
        }
        return frames;
    }

    std::vector<Engine::Ref<EnemyThrowProjectile>> lobs;
};

TEST_F(LobbedShotTest, ALobReachesItsTargetAfterItsTimeAndSinksBelowTheGround) {
    Engine::SceneObject* object = Lob(&lobs).Instantiate(world, nullptr);
    object->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 4.0f));
    EnemyThrowProjectile& lob = *lobs.at(0);
    lob.Setup(20.0f, glm::vec3(0.6f, 0.0f, 1.0f), 1.0f, nullptr);
    // Launch and target are at the same height, so the upward speed has to be used up at half
    // time: 9.8 * 1 / 2 = 4.9.
    EXPECT_FLOAT_EQ(lob.GetInitVerticalSpeed(), 4.9f);
    EXPECT_FALSE(object->GetComponent<Engine::PhysicsBody>()->UseGravity())
        << "the arc is the shot's own gravity only";

    // The launch height is 0, so a peak that starts at 0 cannot hide a lower one.
    glm::vec3 peak(0.0f);
    glm::vec3 atOneSecond(0.0f);
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        const glm::vec3 at = lob.GetTransform().Position();
        peak.y = std::max(peak.y, at.y);
        if (frame == 60) {
            atOneSecond = at;
        }
    }
    // Rising for half a second at an average of half the launch speed gives 4.9 * 0.5 * 0.5 =
    // 1.225.
    EXPECT_NEAR(peak.y, 4.9f * 0.5f * 0.5f, 0.1f) << "the top of the arc at half time";
    EXPECT_NEAR(atOneSecond.x, 0.6f, 1e-3f);
    EXPECT_NEAR(atOneSecond.z, 1.0f, 1e-3f);
    // Gravity bends the speed once a frame, so the arc runs a step behind the smooth one.
    EXPECT_NEAR(atOneSecond.y, 0.0f, 0.2f) << "back at its launch height";
    glm::vec3 last(0.0f);
    // The ball comes down at about 4.9 a second, or 0.08 a frame, so a few frames take it from
    // launch height to its end below the ground.
    EXPECT_LE(FlyOut(lobs[0], last), 3) << "it ends just below the ground";
}

TEST_F(LobbedShotTest, ALobOfNoFlightTimeFallsWhereItStands) {
    Engine::SceneObject* object = Lob(&lobs).Instantiate(world, nullptr);
    object->GetTransform().SetPosition(glm::vec3(0.2f, 0.0f, 3.0f));
    // With a time of zero there is no speed that could reach the target, so the shot gets none and
    // drops straight down. Its last x and z are those of the launch and not of the target.
    lobs[0]->Setup(20.0f, glm::vec3(0.6f, 0.0f, 1.0f), 0.0f, nullptr);
    const glm::vec3 velocity = object->GetComponent<Engine::PhysicsBody>()->Velocity();
    EXPECT_EQ(velocity, glm::vec3(0.0f)) << "no division by a zero flight time";
    glm::vec3 last(0.0f);
    EXPECT_LE(FlyOut(lobs[0], last), 2);
    EXPECT_FLOAT_EQ(last.x, 0.2f);
    EXPECT_FLOAT_EQ(last.z, 3.0f);
}

TEST_F(LobbedShotTest, EveryContactReachesTheHitActionAndOnlyTheHeroIsHurt) {
    Engine::LogCapture log;
    Hero(glm::vec3(0.0f, 0.0f, 2.0f));
    // The post stands halfway between launch and target. A flight of 0.5 s peaks there at about
    // 0.31, well below the top of the post at 1, so the ball has to pass through it.
    Engine::SceneObject& post = world.CreateObject("Post");
    post.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 3.0f));
    post.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(2.0f, 2.0f, 0.2f));

    Engine::SceneObject* object = Lob(&lobs).Instantiate(world, nullptr);
    object->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 4.0f));
    int actions = 0;
    lobs[0]->Setup(20.0f, glm::vec3(0.0f, 0.0f, 2.0f), 0.5f,
                   [&actions](Engine::Collider&, const glm::vec3&) { ++actions; });
    glm::vec3 last(0.0f);
    FlyOut(lobs[0], last);
    ASSERT_EQ(hits.size(), 1u) << "the post is no target; the hero is hurt once";
    EXPECT_EQ(hits[0].change, -15) << "20 less the hero's defence of 5";
    EXPECT_EQ(hits[0].origin, Game::DamageOrigin::EnemyAttack);
    EXPECT_EQ(hits[0].weapon, nullptr);
    // Contacts and hits are counted apart: the action runs for the post too, although the post
    // takes no damage and does not end the flight.
    EXPECT_EQ(actions, 2) << "the post and the hero";
    EXPECT_TRUE(log.Contains("[Projectile] hit something but not valid target."));
    // The log gives the 20 the shot carries, while the hit above shows the 15 left after defence.
    EXPECT_TRUE(log.Contains("[EnemyProjectile] hit hero cause 20 damage, Lob"));
}

TEST_F(LobbedShotTest, TheWaterBallLandsWhereTheHeroWillBeAndOutlivesItsThrower) {
    auto process = std::make_shared<Game::WaterBallSkillProcess>();
    int hints = 0;
    // The template's builder runs once for each instance, so the counter shows how many landing
    // marks were made.
    process->hintObj = Engine::ObjectTemplate("Hint", [&hints](Engine::SceneObject&) { ++hints; });
    Game::BaseHero& hero = Hero(glm::vec3(0.3f, 0.0f, 1.0f));
    Caster& thrower = Enemy(glm::vec3(-0.4f, 0.0f, 6.0f), Skill(process, Lob(&lobs)));
    const glm::vec3 predicted = process->PredictHeroPos(process->arriveTime);
    // The local name hides the fixture's member of the same name, even in its own initialiser, so
    // the member has to be reached through this.
    const float run = this->run->Formula().GetPlayerSpeedForward() * process->arriveTime;
    // A hero speed of zero would make the prediction equal the present position, and the next
    // check would then pass without any prediction.
    EXPECT_GT(run, 0.0f);
    EXPECT_EQ(predicted, hero.GetTransform().Position() + glm::vec3(0.0f, 0.0f, run));

    thrower.CheckSkillCast();
    // 29 frames are 0.483 s, just before the throw; two more pass the half second.
    Frames(29);
    EXPECT_TRUE(lobs.empty()) << "the wind-up of 0.5 s";
    Frames(2);
    ASSERT_EQ(lobs.size(), 1u);
    EXPECT_EQ(hints, 1);
    // The ball is not listed among the thrower's cast objects, so the thrower's death below does
    // not take it along.
    EXPECT_TRUE(thrower.castObjList().empty()) << "the ball is not the thrower's";
    EXPECT_FLOAT_EQ(lobs[0]->Damage(), 20.0f);
    Kill(thrower);
    // The hero is moved by hand to the predicted place. Had it stayed where it was, the ball would
    // land ahead of it and hurt nobody.
    hero.GetTransform().SetPosition(predicted);  // the hero ran on meanwhile
    glm::vec3 last(0.0f);
    const int frames = FlyOut(lobs[0], last);
    EXPECT_NEAR(frames, 90, 3) << "1.5 s of flight";
    EXPECT_NEAR(last.x, predicted.x, 0.05f);
    EXPECT_NEAR(last.z, predicted.z, 0.05f);
    ASSERT_EQ(hits.size(), 1u) << "it lands on the hero after its thrower died";
    EXPECT_EQ(hits[0].change, -15);
}

// A fifth of 1003 is 200.6, which counts as 201; with the base damage of 20 each ball carries 221.
TEST_F(LobbedShotTest, TheWaterFallThrowsTwoWavesWithAFifthOfTheHerosHealthFixedAtTheStart) {
    Game::RunRandom::Seed(7);
    auto process = std::make_shared<Game::WaterFallSkillProcess>();
    // The player's health value and the hero's current health are set to the same number, here and
    // again later, so the two agree at both moments.
    run->m_PlayerData().Health.SetValue(1003);
    Game::BaseHero& hero = Hero(glm::vec3(0.0f, 0.0f, 1.0f));
    hero.SetCurrentHealth(1003);
    Caster& thrower = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, Lob(&lobs)));
    thrower.CheckSkillCast();
    // 14 frames are 0.23 s, past the turn, so the first balls are out and the extra damage is
    // fixed before the health changes.
    Frames(14);  // the awaited turn of 0.2 s
    ASSERT_FALSE(lobs.empty());
    // The extra does not follow the hero's later health.
    run->m_PlayerData().Health.SetValue(1'000'000);
    hero.SetCurrentHealth(1'000'000);
    // Nine seconds leave time for both waves, 5 + 30 balls, to be thrown.
    Frames(60 * 9);
    ASSERT_EQ(lobs.size(), 35u) << "five, then thirty";
    for (const auto& lob : lobs) {
        // Balls that have already landed have empty references and are passed over. One that
        // followed the new health would carry about 200,000 extra and fail here.
        ASSERT_TRUE(lob.Get() == nullptr || lob->Damage() == 221.0f);
    }
    // The indices count from zero, so these are the last balls of the two waves. For the second
    // wave 1.45 is 29 steps of 0.05 on top of 1.5.
    EXPECT_FLOAT_EQ(process->LobTime(0, 4), 2.5f);
    EXPECT_FLOAT_EQ(process->LobTime(1, 29), 1.5f + 1.45f);
    EXPECT_TRUE(thrower.castObjList().empty());
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
