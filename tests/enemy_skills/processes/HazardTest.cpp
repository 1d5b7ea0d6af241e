// The hazards enemies leave on the lane, in the frame loop: damage zones, the black hole,
// rising obstacles and homing orbs, each through its life to its end.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "creatures/hero/PlayerMoveManager.h"
#include "enemy_skills/hazards/BlackHoleController.h"
#include "enemy_skills/hazards/DOTController.h"
#include "enemy_skills/hazards/Obstacles.h"
#include "enemy_skills/hazards/TrackPlayerProjectile.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "run/GameManager.h"
#include "tests/enemy_skills/processes/ShotFixture.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Game::BlackHoleController;
using Game::DOTController;

// Runs each hazard through the frames of a test world and checks what reaches the hero: the hits
// ShotFixture records, the position of its node and its steering speed. CarriedHero goes before an
// orb is built, since it sets the run's m_HeroNode, which the orb takes as its target. The
// builders for zones and obstacles only assemble the parts, and the test's own Setup call starts
// the hazard. Sixty frames make a second, so durations become frame counts with a small margin.
// The hero's defence of 5 comes off each hit, so 30 damage is recorded as -25.
class HazardTest : public ShotFixture {
protected:
    /// The hero on a steering node (the node the hazards move), at position.
    Game::BaseHero& CarriedHero(const glm::vec3& at) {
        // Node and hero are both placed at the same point before the hero is parented, so the hero
        // keeps its world position and then follows the node wherever a hazard moves it.
        Engine::SceneObject& node = world.CreateObject("HeroNode");
        node.GetTransform().SetPosition(at);
        mover = &node.AddComponent<Creature::Enemy::PlayerMoveManager>();
        run->m_HeroNode = &node;
        Game::BaseHero& hero = Hero(at);
        hero.GetSceneObject().SetParent(&node, true);
        return hero;
    }

    // The zone does nothing useful until the caller runs Setup, which takes the collider from the
    // zone's own object. Fields such as UseSlow and destroyTime are therefore set before that
    // call.
    DOTController& MakeZone(const glm::vec3& at, float size, bool slow) {
        Engine::SceneObject& object = world.CreateObject("Zone");
        object.GetTransform().SetPosition(at);
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.SetSize(glm::vec3(size));
        box.SetTrigger(true);
        auto& zone = object.AddComponent<DOTController>();
        zone.UseSlow = slow;
        return zone;
    }

    // Null until CarriedHero runs, and replaced by each further call. It belongs to the hero's
    // node, so it must not be read once that node is destroyed.
    Creature::Enemy::PlayerMoveManager* mover = nullptr;
};

TEST_F(HazardTest, AZoneWaitsItsDelayThenHurtsOncePerIntervalAndStopsWhilePaused) {
    CarriedHero(glm::vec3(0.0f, 0.0f, 1.0f));
    DOTController& zone = MakeZone(glm::vec3(0.0f, 0.0f, 1.0f), 1.0f, false);
    zone.Setup(25, 0.5f, -1.0f);
    // The delay of 0.5 s is 30 frames. 29 frames stop just short of it, and the next three step
    // over it with room for one hit only.
    Frames(29);
    EXPECT_TRUE(hits.empty()) << "the delay keeps the trigger off";
    Frames(3);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].change, -20) << "25 less the hero's defence of 5";
    EXPECT_EQ(hits[0].origin, Game::DamageOrigin::EnemyAttack);
    Frames(60);  // one second: two more hits at most
    EXPECT_GE(hits.size(), 2u);
    EXPECT_LE(hits.size(), 3u);
    const std::size_t before = hits.size();
    world.GetTime().timeScale = 0.0f;
    // Two seconds' worth of frames, long enough for several more hits if the zone counted frames
    // instead of scaled time.
    Frames(120);
    EXPECT_EQ(hits.size(), before) << "a paused game holds the zone";
    world.GetTime().timeScale = 1.0f;
    Frames(300);
    EXPECT_FALSE(zone.IsDestroyed()) << "no end time: it stays until its owner removes it";
}

TEST_F(HazardTest, AGrowingZoneFromATemplateStartsFromNothing) {
    // The builder runs for each instance, so the growth fields are already in place when Setup
    // reads them.
    const Engine::ObjectTemplate grows("Zone", [](Engine::SceneObject& root) {
        root.AddComponent<Engine::BoxCollider>().SetTrigger(true);
        auto& zone = root.AddComponent<DOTController>();
        zone.UseDoScale = true;
        zone.targetScale = glm::vec3(2.0f);
        zone.enlargeTime = 1.0f;
    });
    auto* zone = grows.Instantiate(world, nullptr)->GetComponent<DOTController>();
    zone->Setup(5, 0.2f, -1.0f);
    Frames(2);
    // Growing evenly to 2 in one second, two frames would reach about 0.07. A zone that began at
    // its full size would fail here.
    EXPECT_LT(zone->GetTransform().LocalScale().x, 0.2f);
    // 72 frames in all are 1.2 s, which covers both the growth of 1 s and the delay of 0.2 s.
    Frames(70);
    EXPECT_NEAR(zone->GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_TRUE(zone->IsHarmful()) << "its own collider, taken at Setup";
}

TEST_F(HazardTest, ATimedZoneShrinksAndGoesAfterDelayLifeAndShrink) {
    DOTController& zone = MakeZone(glm::vec3(3.0f, 0.0f, 1.0f), 1.0f, false);
    // The reference turns false once the zone is destroyed, so the end can be checked without
    // touching a dead component.
    const Engine::Ref<DOTController> kept(&zone);
    zone.destroyTime = 0.5f;
    zone.Setup(10, 0.5f, 1.0f);
    // The whole life is 2 s, or 120 frames, and the shrink takes the last 30. Frame 115 falls
    // inside the shrink and frame 125 after the end.
    Frames(115);
    ASSERT_TRUE(kept);
    EXPECT_LT(zone.GetTransform().LocalScale().x, 1.0f) << "shrinking";
    Frames(10);
    EXPECT_FALSE(kept) << "0.5 + 1 + 0.5 s";
}

TEST_F(HazardTest, ASlowingZoneGoneWhileTheHeroStandsInItLeavesNoSlowBehind) {
    CarriedHero(glm::vec3(0.0f, 0.0f, 1.0f));
    DOTController& zone = MakeZone(glm::vec3(0.0f, 0.0f, 1.0f), 1.0f, true);
    zone.Setup(5, 0.0f, -1.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(mover->speedHorizontal, 0.5f);
    // The hero never walks out of this zone, so the slow has to be lifted by the zone's own
    // removal.
    zone.GetSceneObject().Destroy();
    Frames(2);
    EXPECT_FLOAT_EQ(mover->speedHorizontal, 1.0f) << "the steering comes back with the zone";

    // Leaving one of two slowing zones lifts the slow; the other writes it again. The first is
    // its caster's cast object, as the ground processes record theirs: it goes with the
    // caster's death, which hands the caster back to its pool.
    const auto config = CreatureTest::MakeEnemyConfig<Caster>(50);
    Game::BaseEnemy& caster = SpawnFrom(config, glm::vec3(2.0f, 0.0f, 1.0f));
    DOTController& a = MakeZone(glm::vec3(0.0f, 0.0f, 1.0f), 1.0f, true);
    caster.RecordCastObj(&a.GetSceneObject());
    DOTController& b = MakeZone(glm::vec3(0.0f, 0.0f, 1.0f), 1.0f, true);
    // Both zones have no end time, so only the caster's death can remove the first one during this
    // test.
    a.Setup(0, 0.0f, -1.0f);
    b.Setup(0, 0.0f, -1.0f);
    Frames(3);
    // Two slowing zones give the same 0.5 as one: the slow is written as a value, not multiplied
    // to 0.25.
    EXPECT_FLOAT_EQ(mover->speedHorizontal, 0.5f);
    Kill(caster);
    ASSERT_EQ(spawner->CountKept(*config), 1u) << "the caster is back in its pool";
    // The single frame matters: it catches the moment after the first zone has restored the speed
    // and before the second has slowed it again. Running more frames here would hide that gap.
    Frames(1);  // its cast objects go at the end of the frame
    EXPECT_FLOAT_EQ(mover->speedHorizontal, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(mover->speedHorizontal, 0.5f) << "the zone still around the hero";
}

TEST_F(HazardTest, ABlackHolePullsAFixedStepAndHurtsOnlyBetweenItsGrowthAndShrink) {
    Game::BaseHero& hero = CarriedHero(glm::vec3(0.4f, 0.0f, 1.0f));
    Engine::SceneObject& object = world.CreateObject("Hole");
    object.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
    auto& volume = object.AddComponent<Engine::SphereCollider>();
    volume.SetRadius(1.0f);
    volume.SetTrigger(true);
    auto& hole = object.AddComponent<BlackHoleController>();
    Engine::SceneObject& core = world.CreateObject("Core", &object);
    core.GetTransform().SetLocalScale(glm::vec3(2.0f));
    // Must be set before Setup, which keeps this object's scale of 2 as the size to grow to and
    // then sets the scale to zero.
    hole.holeRoot = &core;
    const Engine::Ref<BlackHoleController> kept(&hole);
    hole.Setup(30.0f, 2.0f, 0.1f, 0.03f, 1.0f);
    EXPECT_EQ(hole.targetScale, glm::vec3(2.0f));
    EXPECT_EQ(core.GetTransform().LocalScale(), glm::vec3(0.0f));
    // The growth takes one second, so frame 58 is still inside it although the hero already stands
    // within the radius of 1.
    Frames(58);
    EXPECT_TRUE(hits.empty()) << "nothing during the growth";
    EXPECT_FLOAT_EQ(hero.GetTransform().Position().x, 0.4f);
    Frames(60);  // one second of pulling
    ASSERT_FALSE(hits.empty());
    EXPECT_LE(hits.size(), 10u) << "one pull per interval at most";
    EXPECT_EQ(hits[0].change, -25);
    // Each hit comes with one pull of 0.03 toward the centre, so ten hits would leave the hero at
    // 0.4 - 0.3 = 0.1. Tying the distance to the hit count keeps the check exact whatever the
    // number of pulls.
    EXPECT_NEAR(hero.GetTransform().Position().x, 0.4f - 0.03f * static_cast<float>(hits.size()),
                1e-4f);
    Frames(10);
    // Frame 128, past the 2 s that growth and pulling share. The count is taken here so that a
    // last pull near frame 120 is not mistaken for one during the shrink.
    const std::size_t pulled = hits.size();
    Frames(50);
    EXPECT_EQ(hits.size(), pulled) << "no pulls while it shrinks";
    ASSERT_TRUE(kept);
    // The hole is still there at frame 178 and has to be gone by frame 193, around the 3 s mark.
    Frames(15);
    EXPECT_FALSE(kept) << "it destroys itself after the shrink";
}

// Adds a builder for an obstacle holder with one rock as its child. The holder points to the rock
// and the run directly, so both links must be made before Setup is called.
class ObstacleTest : public HazardTest {
protected:
    // Part chooses the behaviour of the rock: the plain obstacle by default, or a derived one such
    // as ExplosionObstacle.
    template <class Part = Game::BaseObstacle>
    Game::ObstacleController& Holder(const glm::vec3& at) {
        Engine::SceneObject& root = world.CreateObject("Holder");
        root.GetTransform().SetPosition(at);
        auto& holder = root.AddComponent<Game::ObstacleController>();
        Engine::SceneObject& piece = world.CreateObject("Rock", &root);
        piece.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.4f));
        piece.GetComponent<Engine::BoxCollider>()->SetTrigger(true);
        piece.AddComponent<Engine::ShapeRenderer>().size = glm::vec3(0.4f, 0.5f, 1.0f);
        holder.obstacle = &piece.AddComponent<Part>();
        holder.gameManager = run;
        return holder;
    }
};

TEST_F(ObstacleTest, ARisingObstacleHurtsOnceAndShovesTheHeroToTheSideItStoodOn) {
    struct Case {
        float heroX;
        // Where the hero's node must end up: the rock's half width plus the hero's whole width,
        // 0.2 + 0.6 = 0.8, on the side it stood on. A hero exactly in the middle goes to the
        // negative side.
        float placedX;
    };
    // Box half width 0.2, hero box 0.6 wide.
    for (const Case c : {Case{0.1f, 0.8f}, Case{-0.1f, -0.8f}, Case{0.0f, -0.8f}}) {
        hits.clear();
        Game::BaseHero& hero = CarriedHero(glm::vec3(c.heroX, 0.0f, 1.0f));
        Game::ObstacleController& holder = Holder(glm::vec3(0.0f, 0.0f, 1.0f));
        holder.Setup(15, glm::vec3(0.0f, -2.0f, 1.0f), glm::vec3(0.0f, 0.0f, 1.0f), 0.5f, 0.0f,
                     -1.0f);
        // 40 frames outlast the rise of 0.5 s, so the obstacle is at rest for the second contact
        // below.
        Frames(40);
        ASSERT_EQ(hits.size(), 1u) << c.heroX;
        EXPECT_EQ(hits[0].change, -10);
        EXPECT_NEAR(hero.GetSceneObject().Parent()->GetTransform().Position().x, c.placedX, 1e-4f);
        // Risen: walking back into it does nothing.
        hero.GetSceneObject().Parent()->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
        Frames(5);
        EXPECT_EQ(hits.size(), 1u);
        // The hero is a child of the node and goes with it. The extra frame lets both removals
        // take effect, so the next case meets one hero and one obstacle.
        hero.GetSceneObject().Parent()->Destroy();
        holder.GetSceneObject().Destroy();
        Frames(1);
    }
}

// The two distances bracket the blast radius of 1.6. Both are far beyond contact with the rock, so
// a recorded hit can come only from the blast.
TEST_F(ObstacleTest, AnExplodingObstacleBlowsUpOnceWithFiveTimesItsDamageWithinItsRadius) {
    for (const auto& [distance, hurt] : {std::pair{1.6f, true}, std::pair{1.61f, false}}) {
        hits.clear();
        CarriedHero(glm::vec3(distance, 3.0f, 1.0f));  // the height does not count
        auto& holder = Holder<Game::ExplosionObstacle>(glm::vec3(0.0f, 0.0f, 1.0f));
        const Engine::Ref<Engine::SceneObject> kept(&holder.GetSceneObject());
        // Start and end are the same point, so the rock stays where the sensor will overlap it.
        holder.Setup(3, glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, 1.0f), 0.1f, 0.0f,
                     -1.0f);
        auto* mine = static_cast<Game::ExplosionObstacle*>(holder.obstacle.Get());
        EXPECT_EQ(mine->explosionDmg, 15);
        // The sensor stands in for whatever sets the obstacle off: its ObstacleTrigger touching
        // the rock lights the fuse, with no hero nearby.
        Engine::SceneObject& sensor = world.CreateObject("Sensor");
        sensor.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
        auto& trigger = sensor.AddComponent<Engine::SphereCollider>();
        trigger.SetRadius(0.3f);
        trigger.SetTrigger(true);
        sensor.AddComponent<Game::ObstacleTrigger>();
        // The fuse is lit early in these 55 frames and ends before frame 65, so the blast falls
        // within the ten frames that follow.
        Frames(55);
        EXPECT_TRUE(mine->hasExplosion);
        EXPECT_TRUE(hits.empty()) << "the fuse burns a second";
        Frames(10);
        ASSERT_EQ(hits.size(), hurt ? 1u : 0u) << distance;
        if (hurt) {
            EXPECT_EQ(hits[0].change, -10);
        }
        Frames(15);
        EXPECT_FALSE(kept) << "the holder goes after the blast";
        // Left in place, the sensor would still overlap the spot where the next round puts its
        // rock.
        sensor.Destroy();
        run->m_HeroNode->Destroy();
        Frames(1);
    }
}

class HomingOrbTest : public HazardTest {
protected:
    // Needs CarriedHero first, because the target is read from the run's m_HeroNode. Setup has to
    // come before StartFlight, and the orb is already flying when it is returned.
    Game::TrackPlayerProjectile& Orb(const glm::vec3& at) {
        Engine::SceneObject& object = world.CreateObject("Orb");
        object.GetTransform().SetPosition(at);
        auto& ball = object.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.1f);
        ball.SetTrigger(true);
        ball.SetContinuous(true);
        object.AddComponent<Engine::PhysicsBody>();
        auto& orb = object.AddComponent<Game::TrackPlayerProjectile>();
        orb.Setup(
            30.0f, 2.0f, -1.0f, run->m_HeroNode.Get(), 0.03f, glm::vec2(1.0f, 1.5f),
            [this](const glm::vec3& where) { zones.push_back(where); }, 1.0f);
        orb.StartFlight();
        return orb;
    }
    // One entry for each call of the orb's zone callback. No real zone is made, so the hits in
    // these tests come from the orbs alone.
    std::vector<glm::vec3> zones;
};

TEST_F(HomingOrbTest, AnOrbStepsTowardTheHeroWithinItsSpeedClampThenHitsOnceAndLeavesOneZone) {
    CarriedHero(glm::vec3(0.0f, 0.0f, 1.0f));
    Game::TrackPlayerProjectile& orb = Orb(glm::vec3(0.0f, 0.0f, 4.0f));
    Frames(30);
    EXPECT_LE(orb.speed, 1.5f);
    EXPECT_GE(orb.speed, 1.0f);
    EXPECT_LT(orb.GetTransform().Position().z, 4.0f);
    // Far more time than the flight needs, so a second hit or a second zone after the first would
    // show up as well.
    Frames(200);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].change, -25);
    EXPECT_EQ(zones.size(), 1u) << "one zone, however the orb ended";
}

TEST_F(HomingOrbTest, AnOrbShotDownOrTakenWithItsEnemyLeavesExactlyOneZone) {
    CarriedHero(glm::vec3(0.0f, 0.0f, 1.0f));
    Game::TrackPlayerProjectile& shot = Orb(glm::vec3(0.0f, 0.0f, 6.0f));
    Frames(2);
    // No arrow object is needed for the orb to count as shot down.
    shot.OnArrowHit(nullptr);
    shot.OnArrowHit(nullptr);  // a second arrow in the same frame
    Frames(2);
    EXPECT_EQ(zones.size(), 1u);

    // A hero arrow flying into an orb shoots it down.
    zones.clear();
    Orb(glm::vec3(0.0f, 0.0f, 3.0f));
    Shoot<Game::BasicArrow>(glm::vec3(0.0f, 0.0f, 1.5f), 20.0f, 10.0f, 0);
    // The orb starts 2 units from the hero and cannot arrive within six frames, so the zone has to
    // come from the arrow.
    Frames(6);
    EXPECT_EQ(zones.size(), 1u) << "the arrow shot it down";

    zones.clear();
    Game::TrackPlayerProjectile& taken = Orb(glm::vec3(0.0f, 0.0f, 6.0f));
    Frames(2);
    // Removes the object without any hit, the way an orb goes when its owner is removed. The zone
    // must then come from the orb's own destruction.
    taken.GetSceneObject().Destroy();
    Frames(2);
    EXPECT_EQ(zones.size(), 1u);
    // The hits are never cleared in this test, so this covers all three orbs: none of them hurt
    // the hero.
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
