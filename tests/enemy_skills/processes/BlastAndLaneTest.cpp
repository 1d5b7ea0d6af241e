// Delayed blasts and lane shots in the frame loop: each waits, then hurts the hero once per
// contact, and the caster's death takes them away, also those still waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "creatures/skills/DangerHint.h"
#include "enemy_skills/processes/CastOnHeroSkillProcess.h"
#include "enemy_skills/processes/DelayAccelerationSkillProcess.h"
#include "enemy_skills/projectiles/DelayAccelerationProjectile.h"
#include "enemy_skills/projectiles/DelayExplosionProjectile.h"
#include "run/RunRandom.h"
#include "tests/enemy_skills/processes/ShotFixture.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Game::DelayAccelerationProjectile;
using Game::DelayAccelerationSkillProcess;
using Game::DelayExplosionProjectile;
using Game::MapPos;

// Each copy makes its own warning as a child of its root, so hintObj points into the same copy and
// the warning belongs to that blast. The radius of 0.5 takes in a hero 0.3 from the centre.
Engine::ObjectTemplate Blast(std::vector<Engine::Ref<DelayExplosionProjectile>>* made) {
    return Recording<DelayExplosionProjectile>("Blast", made, [](Engine::SceneObject& root) {
        auto& volume = root.AddComponent<Engine::SphereCollider>();
        volume.SetRadius(0.5f);
        volume.SetTrigger(true);
        auto& blast = root.AddComponent<DelayExplosionProjectile>();
        blast.hintObj = &root.GetWorld().CreateObject("Warning", &root);
    });
}

// The recorder adds each copy to the list as it is made, so the tests find the shots there in
// launch order.
Engine::ObjectTemplate LaneShot(std::vector<Engine::Ref<DelayAccelerationProjectile>>* made) {
    return Recording<DelayAccelerationProjectile>("Lance", made, [](Engine::SceneObject& root) {
        auto& volume = root.AddComponent<Engine::SphereCollider>();
        volume.SetRadius(0.05f);
        volume.SetTrigger(true);
        root.AddComponent<DelayAccelerationProjectile>();
    });
}

class BlastTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        process = std::make_shared<Game::CastOnHeroSkillProcess>();
        // One second is 60 frames of the loop, which the frame counts in the tests are measured
        // against.
        process->explosionDelay = 1.0f;
    }
    std::shared_ptr<Game::CastOnHeroSkillProcess> process;
    std::vector<Engine::Ref<DelayExplosionProjectile>> blasts;
};

TEST_F(BlastTest, TheBlastWaitsItsFuseThenHurtsTheHeroInsideOnceAndStaysSpent) {
    Game::BaseHero& hero = Hero(glm::vec3(0.3f, 0.0f, 1.0f));
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, Blast(&blasts)));
    caster.CheckSkillCast();
    Frames(14);  // the awaited quick turn
    ASSERT_EQ(blasts.size(), 1u);
    // A plain reference is enough while the caster lives, because a spent blast stays in the
    // world.
    DelayExplosionProjectile& blast = *blasts[0];
    EXPECT_EQ(blast.GetTransform().Position(), hero.GetTransform().Position());
    ASSERT_EQ(caster.castObjList().size(), 1u) << "the blast is the caster's";
    EXPECT_FALSE(blast.IsLive());
    EXPECT_TRUE(blast.hintObj->ActiveSelf()) << "the warning shows during the fuse";

    // These 55 frames stop short of the 60-frame fuse, and the ten after them cross its end.
    Frames(55);
    EXPECT_TRUE(hits.empty()) << "the hero stood in it, but the fuse still burns";
    Frames(10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].change, -15);
    EXPECT_EQ(hits[0].origin, Game::DamageOrigin::EnemyAttack);
    EXPECT_FALSE(blast.IsLive()) << "one hurt per blast";

    // Leaving and coming back inside the live time changes nothing.
    hero.GetTransform().SetPosition(glm::vec3(3.0f, 0.0f, 1.0f));
    // The frame in between lets physics see the hero outside, so that its return is a new contact
    // and not the old one going on.
    Frames(1);
    hero.GetTransform().SetPosition(glm::vec3(0.3f, 0.0f, 1.0f));
    Frames(30);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_FALSE(blast.hintObj->ActiveSelf()) << "spent: warning hidden";
    EXPECT_FALSE(blast.IsDestroyed()) << "it never ends by itself";

    // Taken before the kill, because the plain reference must not be used once the blast is gone,
    // while a Ref can be tested.
    const Engine::Ref<Engine::SceneObject> spent(&blast.GetSceneObject());
    Kill(caster);
    Frames(1);
    EXPECT_FALSE(spent) << "the caster's death takes it";
}

TEST_F(BlastTest, OnTheLaneCentreTheBlastLiesAtXZeroAndAHeroOutsideIsNotHurt) {
    // Only x is replaced by 0; the hero's height and z are kept, so a hero at (0.95, 0, 1) gives a
    // blast at (0, 0, 1), with the hero well outside its radius of 0.5.
    process->castOnCenter = true;
    Hero(glm::vec3(0.95f, 0.0f, 1.0f));
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, Blast(&blasts)));
    caster.CheckSkillCast();
    // Enough for the turn and the 60-frame fuse together, so the missing hit is not just a blast
    // that is still waiting.
    Frames(100);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(hits.empty());
}

class LaneShotTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // A fixed seed makes the drawn lanes the same on every run.
        Game::RunRandom::Seed(11);
        process = std::make_shared<DelayAccelerationSkillProcess>();
        process->delayTime = 0.5f;
        process->flyTime = 0.5f;
        process->animDelayStart = 0.0f;
    }
    std::shared_ptr<DelayAccelerationSkillProcess> process;
    std::vector<Engine::Ref<DelayAccelerationProjectile>> shots;
};

TEST_F(LaneShotTest, LanesAreDrawnDistinctPerCycleFromTheCoveredPart) {
    struct Case {
        MapPos type;
        int amount;
        int cycles;
        // The total over all cycles: 3 lanes in each of 2 cycles make 6, while 50 asked of the
        // left side are cut to its 12 lanes.
        std::size_t launches;
        // Both bounds are exclusive, since a shot's x is inside its lane and not on the edge of
        // the covered part.
        float low;
        float high;
    };
    const Case cases[] = {
        {MapPos::Whole, 3, 2, 6, -1.0f, 1.0f},
        {MapPos::LeftSide, 50, 1, 12, -1.0f, 0.2f},  // more than the lanes: each lane once
        {MapPos::RightSide, 2, 1, 2, -0.2f, 1.0f},
        {static_cast<MapPos>(7), 1, 1, 1, -1.0f, 1.0f},  // unknown counts as whole
        {MapPos::Whole, 0, 3, 0, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // The process is shared by all cases, so each one overwrites all three settings.
        process->castType = c.type;
        process->castAmount = c.amount;
        process->cycle = c.cycles;
        const std::vector<float> lanes = process->GetRandomCastOrigin();
        ASSERT_EQ(lanes.size(), c.launches);
        // For the last case this is 0, and the loop below ends only because the list is empty too;
        // the size check above stops the test before a step of 0 could run over a filled list.
        const std::size_t perCycle = c.cycles > 0 ? c.launches / c.cycles : 0;
        for (std::size_t start = 0; start < lanes.size(); start += perCycle) {
            // The list holds the cycles one after another. A lane may come back in a later cycle,
            // so each cycle gets a set of its own.
            const std::set<float> distinct(lanes.begin() + start, lanes.begin() + start + perCycle);
            EXPECT_EQ(distinct.size(), perCycle) << "no lane twice in one cycle";
        }
        for (float x : lanes) {
            EXPECT_GT(x, c.low);
            EXPECT_LT(x, c.high);
        }
    }
}

TEST_F(LaneShotTest, ALaneWidthOfZeroOrLessCoversNoLane) {
    process->castType = MapPos::Whole;
    process->castAmount = 3;
    // The whole part runs from -1 to 1, so a lane 2.5 wide does not fit in it and gives an empty
    // list just as 0 and -0.1 do. A width of exactly 2 still gives one lane.
    for (float width : {0.0f, -0.1f, 2.5f}) {
        process->gridWidth = width;
        EXPECT_TRUE(process->GetRandomCastOrigin().empty()) << width;
    }
}

TEST_F(LaneShotTest, LaunchesComeEverCloserTogether) {
    // The launch index counts from 1. The values fit 0.4 - 0.3 * index / 4: the first is 0.4 -
    // 0.075 = 0.325 and the last 0.1.
    const float expected[] = {0.325f, 0.25f, 0.175f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(process->GetEachCastDelaySpawnTime(i + 1, 4), expected[i], 1e-6f);
    }
}

TEST_F(LaneShotTest, AShotWaitsInItsLaneThenRushesPastTheHeroHurtingItOnce) {
    process->castType = MapPos::Whole;
    process->gridWidth = 2.0f;  // one lane, at x 0
    Hero(glm::vec3(0.0f, 0.0f, 1.0f));
    Caster& caster = Enemy(glm::vec3(0.4f, 0.0f, 6.0f), Skill(process, LaneShot(&shots)));
    caster.CheckSkillCast();
    Frames(2);
    ASSERT_EQ(shots.size(), 1u);
    // A Ref of its own, because the shot destroys itself at its destination and the last check
    // asks whether it is gone.
    const Engine::Ref<DelayAccelerationProjectile> shot = shots[0];
    // The x comes from the lane, not from the enemy's 0.4; the height and z are the enemy's.
    EXPECT_EQ(shot->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 6.0f))
        << "level with the enemy";
    EXPECT_EQ(shot->flyDest, glm::vec3(0.0f, 0.0f, 0.0f)) << "one behind the hero";
    EXPECT_FLOAT_EQ(shot->damage, 20.0f);
    // Frame 27 of the 30 the shot waits; the next 20 frames land inside its 30-frame flight, and
    // the last 25 go past its end.
    Frames(25);
    EXPECT_EQ(shot->GetTransform().Position().z, 6.0f) << "still waiting";
    EXPECT_FALSE(shot->IsFlying());
    Frames(20);
    EXPECT_TRUE(shot->IsFlying());
    Frames(25);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_FALSE(shot) << "it ends at its destination";
}

TEST_F(LaneShotTest, TheCastersDeathTakesWaitingShotsAndTheirHints) {
    int shown = 0;
    process->hintTemplate = Engine::ObjectTemplate("Strip", [&shown](Engine::SceneObject& root) {
        root.AddComponent<Skill::SimpleDangerHint>();
        ++shown;
    });
    process->castType = MapPos::Whole;
    process->castAmount = 3;
    // Long enough that all three shots are still waiting when the caster dies after 60 frames.
    process->delayTime = 5.0f;
    Hero(glm::vec3(0.0f, 0.0f, 1.0f));
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, LaneShot(&shots)));
    caster.CheckSkillCast();
    Frames(60);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(caster.castObjList().size(), 6u) << "three shots and their three hints";
    // A copy, so the check does not read the list of a caster that is already dead.
    const auto recorded = caster.castObjList();
    Kill(caster);
    Frames(1);
    for (const auto& object : recorded) {
        EXPECT_FALSE(object);
    }
    // 400 frames are over 6 seconds, more than the 5 second wait, so a shot that outlived its
    // caster would have set off by now.
    Frames(400);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
