// The rival companion's fire in the frame loop: it hurts and pushes the hero it reaches, logs
// what else it touches, and the aimed fire cast drops it ahead of the running hero.
#include <gtest/gtest.h>

#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "enemy_skills/processes/AimPlayerFireSkillProcess.h"
#include "enemy_skills/projectiles/BrotherFireBallProjectile.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/PhysicsBody.h"
#include "run/formula/GameFormula.h"
#include "tests/enemy_skills/processes/ShotFixture.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Game::BrotherFireBallProjectile;

// A rival whose cast goes straight to the skill, with no await between the cast and the start of
// the cooldown. The co_return makes the body a coroutine, as its Task return type needs.
class Rival : public Creature::Enemy::BrotherMonsterController {
public:
    Engine::Task<void> CastSkill(Skill::BaseSkill* skill) override {
        skill->CastSkill(*this);
        SetSkillCD(skill);
        co_return;
    }
};

// The list is held by pointer and gets a Ref to each copy as it is made, so it has to outlive the
// template.
Engine::ObjectTemplate Fire(std::vector<Engine::Ref<BrotherFireBallProjectile>>* made) {
    return Recording<BrotherFireBallProjectile>("Fire", made, [](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.1f);
        ball.SetTrigger(true);
        ball.SetContinuous(true);
        root.AddComponent<Engine::PhysicsBody>();
        root.AddComponent<BrotherFireBallProjectile>();
    });
}

class FireBallTest : public ShotFixture {
protected:
    // Makes one fire and sets it going at once, without a skill or a caster. With no action given,
    // the fire has nothing of the test's to call on a hit.
    BrotherFireBallProjectile& Shoot(const glm::vec3& from, const glm::vec3& dir,
                                     BrotherFireBallProjectile::HitAction action = nullptr) {
        Engine::SceneObject* object = Fire(&fires).Instantiate(world, nullptr);
        object->GetTransform().SetPosition(from);
        // The recorder has just appended the new copy, so the last entry is this fire and not an
        // earlier one.
        fires.back()->Setup(20.0f, 3.0f, 10.0f, dir, std::move(action), 0.0f);
        return *fires.back();
    }

    std::vector<Engine::Ref<BrotherFireBallProjectile>> fires;
};

TEST_F(FireBallTest, AFireAtTheHeroHurtsPushesItWithinTheLaneAndGoesOut) {
    Engine::LogCapture log;
    Game::BaseHero& hero = Hero(glm::vec3(0.45f, 0.2f, 1.0f));
    int actions = 0;
    BrotherFireBallProjectile& fire =
        Shoot(glm::vec3(-0.5f, 0.2f, 1.0f), glm::vec3(1.0f, 0.0f, 0.0f),
              [&actions](Engine::Collider&, const glm::vec3&) { ++actions; });
    // Going out means inactive, not destroyed: the Ref must still hold after the hit while the
    // object is switched off.
    const Engine::Ref<Engine::SceneObject> ball(&fire.GetSceneObject());
    Frames(30);
    ASSERT_EQ(hits.size(), 1u);
    // The recorded change is -15 although the fire carries 20; the log line checked below names
    // the 20.
    EXPECT_EQ(hits[0].change, -15);
    EXPECT_EQ(hits[0].origin, Game::DamageOrigin::EnemyAttack);
    EXPECT_EQ(actions, 1);
    // The fire comes in at the hero's own height and z, so the push has no part in y or z. In x,
    // 0.45 + 0.25 = 0.7 is cut to 0.5.
    const glm::vec3 at = hero.GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 0.5f) << "pushed 0.25 along +x, held at the lane's limit";
    EXPECT_FLOAT_EQ(at.y, 0.2f);
    EXPECT_FLOAT_EQ(at.z, 1.0f);
    ASSERT_TRUE(ball);
    EXPECT_FALSE(ball->ActiveSelf()) << "the fire goes out at the hero";
    EXPECT_TRUE(log.Contains("[EnemyProjectile] hit hero cause 20 damage, Fire"));
}

TEST_F(FireBallTest, PushesAreAwayFromTheFireInXAndZAndNoneWhenBothCoincide) {
    Engine::SceneObject& node = world.CreateObject("Node");
    // This fire gets no Setup and no frame is run: the push is worked out from the two positions
    // alone.
    Engine::SceneObject* object = Fire(&fires).Instantiate(world, nullptr);
    object->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 2.0f));
    const BrotherFireBallProjectile& fire = *fires[0];
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
    };
    // The fire is at (0, 0, 2). The line to the second node is (0, 1, 1), which is normalised with
    // its height and only then loses it, so z grows by 0.25 * 0.7071, about 0.177, and not by the
    // full 0.25. In the third, -0.4 - 0.25 = -0.65 is held at -0.5. In the last the line has no
    // length, and normalising it would give no usable direction.
    const Case cases[] = {
        {{0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.25f}},                       // straight ahead: along z
        {{0.0f, 1.0f, 3.0f}, {0.0f, 1.0f, 3.0f + 0.25f * 0.70710678f}},  // above: height kept
        {{-0.4f, 0.0f, 2.0f}, {-0.5f, 0.0f, 2.0f}},                      // across: held at -0.5
        {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 2.0f}},                        // on the fire: no push
    };
    for (const Case& c : cases) {
        node.GetTransform().SetPosition(c.from);
        fire.PushCreature(node, BrotherFireBallProjectile::kBoundaryLimit);
        const glm::vec3 at = node.GetTransform().Position();
        EXPECT_NEAR(at.x, c.to.x, 1e-5f);
        EXPECT_NEAR(at.y, c.to.y, 1e-5f);
        EXPECT_NEAR(at.z, c.to.z, 1e-5f);
    }
}

TEST_F(FireBallTest, AnythingElseIsLoggedReachesTheHitActionAndHurtsNobody) {
    Engine::LogCapture log;
    // The hero is in the world but far behind the wall, so an empty hit list says something about
    // the wall.
    Hero(glm::vec3(0.0f, 0.0f, -5.0f));
    Engine::SceneObject& wall = world.CreateObject("Wall");
    wall.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 2.0f));
    // Half of the 0.2 depth puts the near face at z 2.1, so the ball of radius 0.1 meets it with
    // its centre at about 2.2.
    wall.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(2.0f, 2.0f, 0.2f));
    int actions = 0;
    BrotherFireBallProjectile& fire =
        Shoot(glm::vec3(0.0f, 0.0f, 4.0f), glm::vec3(0.0f, 0.0f, -1.0f),
              [&actions](Engine::Collider&, const glm::vec3&) { ++actions; });
    Frames(60);
    EXPECT_TRUE(hits.empty());
    // The hit action is not reserved for the hero; it runs for the wall too, and once.
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[Projectile] hit something but not valid target."));
    EXPECT_TRUE(fire.GetSceneObject().ActiveSelf()) << "only the hero puts it out";
}

// An empty object whose every copy is kept.
Engine::ObjectTemplate Marking(const char* key,
                               std::vector<Engine::Ref<Engine::SceneObject>>* made) {
    // The object has no component to look for, so its root itself is recorded. The list is held by
    // pointer and has to outlive the template.
    return Engine::ObjectTemplate(key,
                                  [made](Engine::SceneObject& root) { made->emplace_back(&root); });
}

class AimedFireTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // Forward speed times its multiplier, here 4 * 1, is the 4 that the lead ahead of the hero
        // is worked out from.
        run->m_PlayerData().SpeedForward = 4.0f;
        run->m_PlayerData().SpeedForwardMulti = 1.0f;
        process = std::make_shared<Game::AimPlayerFireSkillProcess>();
        // The process holds its templates itself, which is why the tests pass an empty one to
        // Skill.
        process->castObj = Fire(&fires);
        process->aimObj = Marking("Marker", &markers);
        process->collisionObj = Marking("Splash", &splashes);
    }

    std::shared_ptr<Game::AimPlayerFireSkillProcess> process;
    std::vector<Engine::Ref<BrotherFireBallProjectile>> fires;
    std::vector<Engine::Ref<Engine::SceneObject>> markers;
    std::vector<Engine::Ref<Engine::SceneObject>> splashes;
};

TEST_F(AimedFireTest, TheMarkerLeadsTheRunningHeroAndTheFireHealsTheRivalWhenItHits) {
    Game::BaseHero& hero = Hero(glm::vec3(0.2f, 0.0f, 1.0f));
    Rival& live = Enemy<Rival>(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, {}));
    // Set to a known value, so that the 3 the hit gives back shows as 43.
    live.SetCurrentHealth(40);
    EXPECT_FLOAT_EQ(process->GetZOffsetWhenAim(live), 6.25f) << "4 x (1 + 3 / 6) + 0.25";

    live.CheckSkillCast();
    Frames(16);  // the quick turn's 0.25 s
    ASSERT_EQ(markers.size(), 1u);
    // The marker takes the hero's x, is lifted by 0.15 and lies the lead of 6.25 beyond the hero's
    // z of 1, at 7.25.
    const glm::vec3 mark = markers[0]->GetTransform().Position();
    EXPECT_NEAR(mark.x, 0.2f, 1e-5f);
    EXPECT_NEAR(mark.y, 0.15f, 1e-5f);
    EXPECT_NEAR(mark.z, 7.25f, 1e-5f);
    EXPECT_TRUE(fires.empty()) << "the fire waits its aim time";
    // The hero does not run by itself in this test, so it is put under the marker, where the fire
    // comes straight down.
    hero.GetTransform().SetPosition(glm::vec3(0.2f, 0.0f, 7.25f));  // the hero ran on

    Frames(60);
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_NEAR(fires[0]->Direction().y, -1.0f, 1e-6f);
    ASSERT_EQ(live.castObjList().size(), 1u) << "the fire is the rival's";
    Frames(60);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].change, -15);
    EXPECT_EQ(live.CurrentHealth(), 43) << "the hit gives back hitHeroRecover";
    EXPECT_EQ(splashes.size(), 1u);
}

TEST_F(AimedFireTest, AFireThatTouchesTheGroundSplashesWithoutHealing) {
    Hero(glm::vec3(0.0f, 0.0f, 1.0f));
    Engine::SceneObject& ground = world.CreateObject("Ground");
    // The box is 0.2 high around y -0.1, so its top is at 0, and it covers z 5 to 9. The marker at
    // 1 + 6.25 = 7.25 is above it, while the hero stays at z 1, clear of the fire.
    ground.GetTransform().SetPosition(glm::vec3(0.0f, -0.1f, 7.0f));
    ground.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(2.0f, 0.2f, 4.0f));
    Rival& rival = Enemy<Rival>(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, {}));
    rival.SetCurrentHealth(40);
    rival.CheckSkillCast();
    // More than the 136 frames the turn, the aim and the fall are given in the test above.
    Frames(150);
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(splashes.size(), 1u) << "where the fire met the ground";
    // The splash comes with any of these hits, but the healing only with one on the hero.
    EXPECT_EQ(rival.CurrentHealth(), 40);
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
