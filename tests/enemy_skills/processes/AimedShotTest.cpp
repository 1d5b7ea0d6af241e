// The aimed shots as enemies cast them in the frame loop: the knight's bolt, the telegraphed
// upward slash and magic blade, the face-hero shot and the double attack. Where each shot
// starts, where it goes and how fast, what it carries, and what a death during a wait stops.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "enemy_skills/processes/AimedShotProcesses.h"
#include "enemy_skills/processes/MultiShotProcesses.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "run/GameManager.h"
#include "tests/enemy_skills/processes/ShotFixture.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Game::EnemyNormalProjectile;
using Shots = std::vector<Engine::Ref<EnemyNormalProjectile>>;

Engine::ObjectTemplate Straight(const char* key, Shots* made) {
    return Recording<EnemyNormalProjectile>(key, made, [](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.05f);
        ball.SetTrigger(true);
        root.AddComponent<EnemyNormalProjectile>();
    });
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class AimedShotTest : public ShotFixture {
protected:
    static constexpr glm::vec3 kHero{0.0f, 0.0f, 1.0f};

    /// The hero on its node at kHero.
    void SetUp() override {
        ShotFixture::SetUp();
        Engine::SceneObject& node = world.CreateObject("HeroNode");
        node.GetTransform().SetPosition(kHero);
        run->m_HeroNode = &node;
        Game::BaseHero& hero = Hero(kHero);
        hero.GetSceneObject().SetParent(&node, true);
    }

    /// Runs frames one by one until `count` shots exist or the time is up; a shot is looked at
    /// in the frame it was made, before any physics step moved it. The frames it took.
    int UntilShots(std::size_t count, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (shots.size() >= count) {
                return frame;
            }
        }
        return -1;
    }

    /// Casts and runs until the first shot, which is due `seconds` after the cast; null when
    /// none came.
    const EnemyNormalProjectile* FirstShot(Caster& caster, float seconds) {
        caster.CheckSkillCast();
        const int frames = UntilShots(1, static_cast<int>(seconds * 60.0f) + 30);
        if (frames < 0) {
            return nullptr;
        }
        EXPECT_NEAR(frames / 60.0f, seconds, 2.5f / 60.0f) << "the time of the first shot";
        return shots[0].Get();
    }

    Shots shots;
};

// The caster's Attack is 10 and the skill's atkMultiplier 2: a shot at factor 1 carries 20.

TEST_F(AimedShotTest, TheKnightsBoltLeavesAboveItAlongTheRawLineToTheHero) {
    auto process = std::make_shared<Game::BlackKnightProjectileProcess>();
    process->verticalOffset = 0.5f;
    const glm::vec3 at(0.5f, 0.0f, 6.0f);
    Caster& knight = Enemy(at, Skill(process, Straight("Bolt", &shots)));
    const EnemyNormalProjectile* first = FirstShot(knight, 0.25f);  // after its turn
    ASSERT_NE(first, nullptr);
    const EnemyNormalProjectile& bolt = *first;
    ExpectNear(bolt.GetTransform().Position(), at + glm::vec3(0.0f, 0.5f, 0.0f), "raised start");
    ExpectNear(bolt.Direction(), kHero - at, "the raw line from the knight's own position");
    EXPECT_FLOAT_EQ(bolt.Damage(), 20.0f);
    EXPECT_FLOAT_EQ(bolt.Speed(), 6.0f);
    EXPECT_FLOAT_EQ(bolt.LiveDistance(), 10.0f);
    EXPECT_EQ(knight.castObjList().size(), 1u) << "recorded";
}

struct BladeCase {
    const char* name;
    std::function<std::shared_ptr<Game::TelegraphedBladeProcess>()> make;
};

class TelegraphedBlade : public AimedShotTest, public ::testing::WithParamInterface<BladeCase> {};

TEST_P(TelegraphedBlade, AimsThenShootsFromWhereItStandsParallelToItsTelegraph) {
    auto process = GetParam().make();
    std::vector<Engine::Ref<Engine::SceneObject>> aims;
    process->castObj = Straight("Blade", &shots);
    process->aimObj = Engine::ObjectTemplate(
        "Aim", [&aims](Engine::SceneObject& root) { aims.emplace_back(&root); });
    const glm::vec3 at(0.6f, 0.0f, 5.0f);
    Caster& caster = Enemy(at, Skill(process, {}));
    caster.CheckSkillCast();
    Frames(17);
    ASSERT_EQ(aims.size(), 1u) << "the telegraph after the quarter-second turn";
    ExpectNear(aims[0]->GetTransform().Position(), (at + kHero) * 0.5f + glm::vec3(0, 0.15f, 0),
               "midway to the hero, lifted");
    EXPECT_TRUE(shots.empty());
    // The enemy steps aside during the telegraph; the shot keeps the aim of the telegraph.
    const glm::vec3 moved(-0.2f, 0.0f, 5.0f);
    caster.GetTransform().SetPosition(moved);
    const int frames = UntilShots(1, 120);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR((17 + frames) / 60.0f, 0.25f + 0.9f + 0.2f, 2.5f / 60.0f)
        << "the show and the prepare time after the aim";
    const EnemyNormalProjectile& blade = *shots[0];
    ExpectNear(blade.GetTransform().Position(), moved, "from where it stands at the shot");
    ExpectNear(blade.Direction(), kHero - at, "along the raw aim of the telegraph");
    EXPECT_FLOAT_EQ(blade.Damage(), 20.0f);
    EXPECT_FLOAT_EQ(blade.Speed(), 6.0f);
    EXPECT_FLOAT_EQ(blade.LiveDistance(), 10.0f);
    EXPECT_EQ(caster.castObjList().size(), 1u);
}

TEST_P(TelegraphedBlade, ACasterKilledDuringItsTelegraphShootsNothing) {
    auto process = GetParam().make();
    process->castObj = Straight("Blade", &shots);
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 5.0f), Skill(process, {}));
    caster.CheckSkillCast();
    Frames(30);
    Kill(caster);
    Frames(120);
    EXPECT_TRUE(shots.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Processes, TelegraphedBlade,
    ::testing::Values(
        BladeCase{"UpwardSlash", [] { return std::make_shared<Game::UpwardSlashSkillProcess>(); }},
        BladeCase{"MagicBlade", [] { return std::make_shared<Game::MagicBladeSkillProcess>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimedShotTest, TheFaceHeroShotStartsInLineWithTheHeroAndScalesWithItsDistance) {
    auto process = std::make_shared<Game::FaceHeroProjectileSkillProcess>();
    const glm::vec3 at(0.7f, 0.3f, 5.0f);
    Caster& caster = Enemy(at, Skill(process, Straight("Face", &shots)));
    const EnemyNormalProjectile* first = FirstShot(caster, 0.7f);  // after its animation delay
    ASSERT_NE(first, nullptr);
    const EnemyNormalProjectile& shot = *first;
    ExpectNear(shot.GetTransform().Position(), glm::vec3(kHero.x, at.y, at.z),
               "across the lane in line with the hero");
    const glm::vec3 raw(0.0f, kHero.y - at.y, kHero.z - at.z);
    ExpectNear(shot.Direction(), raw, "straight back along the lane, not normalised");
    EXPECT_NEAR(glm::length(shot.Direction()), glm::length(raw), 1e-5f)
        << "a hero 4 away makes it fly about 4 times its speed";
    EXPECT_FLOAT_EQ(shot.Speed(), 2.0f) << "the process's own speed";
    EXPECT_FLOAT_EQ(shot.LiveDistance(), 11.5f) << "atkRange + 1.5";
    EXPECT_FLOAT_EQ(shot.Damage(), 20.0f);
    EXPECT_EQ(caster.castObjList().size(), 1u);
}

TEST_F(AimedShotTest, TheDoubleAttackFiresTwoLevelShotsOfRisingDamageAndSkipsThoseOfTheDead) {
    auto process = std::make_shared<Game::DoubleAttackSkillProcess>();
    process->firstProjectileTemplate = Straight("First", &shots);
    process->secondProjectileTemplate = Straight("Second", &shots);
    process->firstFlySpeed = 2.0f;
    process->secondFlySpeed = 3.0f;
    const glm::vec3 at(0.5f, 0.4f, 5.0f);
    Caster& caster = Enemy(at, Skill(process, {}));
    ASSERT_NE(FirstShot(caster, 1.0f), nullptr);
    const glm::vec3 level = glm::normalize(glm::vec3(kHero.x - at.x, 0.0f, kHero.z - at.z));
    ExpectNear(shots[0]->GetTransform().Position(), glm::vec3(at.x, kHero.y, at.z),
               "from the caster, at the hero's height");
    ExpectNear(shots[0]->Direction(), level, "the level unit line to the hero");
    EXPECT_FLOAT_EQ(shots[0]->Damage(), 20.0f * 1.2f);
    EXPECT_FLOAT_EQ(shots[0]->Speed(), 2.0f);
    EXPECT_FLOAT_EQ(shots[0]->LiveDistance(), 10.0f);
    const int frames = UntilShots(2, 60);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(frames / 60.0f, 0.5f, 2.5f / 60.0f);
    EXPECT_FLOAT_EQ(shots[1]->Damage(), 20.0f * 1.8f);
    EXPECT_FLOAT_EQ(shots[1]->Speed(), 3.0f);
    EXPECT_EQ(caster.castObjList().size(), 2u);

    // A second cast whose caster dies between the shots: the first flies, the second is skipped.
    shots.clear();
    caster.Skills().front()->SetCoolDownFinish();
    caster.CheckSkillCast();
    ASSERT_GT(UntilShots(1, 120), 0);
    Kill(caster);
    Frames(60);
    EXPECT_EQ(shots.size(), 1u);
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
