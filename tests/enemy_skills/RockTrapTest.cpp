// The rock trap: the zone tells the run, the manager makes the rock and its hint, and the rock
// takes a share of the health of what it touches, never the hero's last point.
#include <gtest/gtest.h>

#include <vector>

#include "enemy_skills/traps/RockController.h"
#include "enemy_skills/traps/RockHintController.h"
#include "enemy_skills/traps/RockTrap.h"
#include "engine/core/LogCapture.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/enemy_skills/ProcessFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

using Game::RockController;
using Game::RockHintController;
using Game::RockManager;

// Contacts are made by hand here: a test passes a collider straight to OnTriggerEnter, so a touch
// happens exactly when the test wants it. SetUp builds the hero, then a manager with its numbers
// and templates, then the zone. A zone entry ends in the manager's templates, which note what they
// build in rocks and hints for the tests to inspect. The damage tests skip that path and prepare a
// lone rock with Init. The hero's health is read from the run's player data, an enemy's from the
// enemy itself.
class RockTrapTest : public ProcessFixture {
protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        hero = &SpawnHero(glm::vec3(0.3f, 0.0f, 4.0f));
        heroCollider = hero->GetSceneObject().GetComponent<Engine::SphereCollider>();
        manager = &world.CreateObject("RockManager").AddComponent<RockManager>();
        manager->gameManager = run;
        manager->createOffset = 10.0f;
        manager->moveSpeed = -3.0f;
        // The two shares differ, so a rock given the wrong one fails the check on
        // toPlayerPercentDmg.
        manager->ToPlayerPercentDmg = 0.5f;
        manager->ToEnemyPercentDmg = 0.25f;
        // The expected height depends on this scale: half of 0.8 is 0.4. Each rock built is added
        // to the list, so its size counts the releases.
        manager->rockTemplate = Engine::ObjectTemplate("Rock", [this](Engine::SceneObject& root) {
            root.GetTransform().SetLocalScale(glm::vec3(0.8f));
            root.AddComponent<Engine::PhysicsBody>();
            rocks.emplace_back(&root.AddComponent<RockController>());
        });
        manager->rockHintTemplate = Engine::ObjectTemplate(
            "Hint", [this](Engine::SceneObject& root) { hints.emplace_back(&root); });
        zone = &world.CreateObject("Zone").AddComponent<Game::SummonRockZone>();
        // Runs only after the manager's fields are filled in, so its first frame already sees
        // them.
        Frames(1);
    }
    void SetHealth(std::int64_t health) { run->m_PlayerData().Health.SetValue(health); }
    std::int64_t Health() { return run->m_PlayerData().Health.Value(); }

    Game::BaseHero* hero = nullptr;
    Engine::Collider* heroCollider = nullptr;
    RockManager* manager = nullptr;
    Game::SummonRockZone* zone = nullptr;
    std::vector<Engine::Ref<RockController>> rocks;
    std::vector<Engine::Ref<Engine::SceneObject>> hints;
};

TEST_F(RockTrapTest, EveryHeroEntryReleasesARockInItsLaneAndAHintBeforeIt) {
    Engine::LogCapture log;
    zone->OnTriggerEnter(*heroCollider);
    ASSERT_EQ(rocks.size(), 1u);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_TRUE(log.Contains("hero trigger rock zone"));
    // x is the hero's lane, y is half the rock's scale of 0.8, and z is the hero's 4 plus
    // createOffset 10.
    EXPECT_EQ(rocks[0]->GetTransform().Position(), glm::vec3(0.3f, 0.4f, 14.0f))
        << "ahead of the hero, resting on the ground";
    EXPECT_EQ(hints[0]->GetTransform().Position(), glm::vec3(0.3f, 0.05f, 5.5f));
    // moveSpeed is used with its sign along z: -3 rolls the rock from z 14 back towards the hero
    // at z 4.
    EXPECT_EQ(rocks[0]->GetSceneObject().GetComponent<Engine::PhysicsBody>()->Velocity(),
              glm::vec3(0.0f, 0.0f, -3.0f));
    EXPECT_FLOAT_EQ(rocks[0]->toPlayerPercentDmg, 0.5f);

    // An enemy walking in is nobody's concern; walking out and in again is a second rock.
    auto& enemy = SpawnAt(ProcessConfig("Walker", nullptr), glm::vec3(0, 0, 4));
    zone->OnTriggerEnter(*enemy.GetSceneObject().GetComponent<Engine::BoxCollider>());
    EXPECT_EQ(rocks.size(), 1u);
    zone->OnTriggerEnter(*heroCollider);
    EXPECT_EQ(rocks.size(), 2u);
    EXPECT_EQ(hints.size(), 2u);
}

// One row: left is health plus the rounded change, for example 1000 - 1000 x 0.15 = 850.
struct ShareCase {
    std::int64_t health;
    float share;
    float reviveFactor;
    std::int64_t left;
};

// Each row runs as its own test with a new SetUp, so the health and revive factor of one row
// cannot reach the next.
class RockShare : public RockTrapTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(RockShare, ARockTakesItsShareOfTheHerosHealthRoundedHalfToEven) {
    const ShareCase c = GetParam();
    SetHealth(c.health);
    run->m_PlayerData().ReviveDefMultiplier.SetValue(c.reviveFactor);
    auto& rock = world.CreateObject("Rock").AddComponent<RockController>();
    // The second argument is the share for the hero and the third the share for enemies, so only
    // c.share may count in this touch.
    rock.Init(0.0f, c.share, 0.5f);
    std::vector<Game::DamageOrigin> origins;
    hero->OnHealthPercentageChange.Add(
        [&origins](Game::IWeapon*, Game::DamageOrigin o, float) { origins.push_back(o); });
    rock.OnTriggerEnter(*heroCollider);
    EXPECT_EQ(Health(), c.left);
    // Holds for the 3-health row too: a touch whose loss rounds to 0 is still reported once.
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0], Game::DamageOrigin::StageItem);
}

// The two half-way rows pin the rounding: rounding halves away from zero would leave 500 instead
// of 501, and 7 instead of 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RockShare,
    ::testing::Values(ShareCase{1001, 0.5f, 1.0f, 501},   // -500.5 rounds to -500
                      ShareCase{1000, 0.15f, 1.0f, 850},  // the shipped share
                      ShareCase{1000, 0.5f, 0.01f, 500},  // the revive's protection is no factor
                      ShareCase{10, 0.25f, 1.0f, 8},      // -2.5 rounds to -2
                      ShareCase{3, 0.15f, 1.0f, 3}));     // -0.45 rounds to nothing

TEST_F(RockTrapTest, ARockTakesItsShareOfEachEnemyItRollsThrough) {
    auto config = ProcessConfig("Walker", nullptr, 100);
    std::vector<Game::BaseEnemy*> enemies;
    for (float z : {6.0f, 7.0f, 8.0f}) {
        enemies.push_back(&SpawnAt(config, glm::vec3(0, 0, z)));
    }
    // Leaves the middle enemy 40 of its 100, so a share of current health (10) can be told from a
    // share of the maximum (25, which would leave 15).
    enemies[1]->OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -60, false, false);
    auto& rock = world.CreateObject("Rock").AddComponent<RockController>();
    rock.Init(0.0f, 0.5f, 0.25f);
    // The same rock meets all three in turn, so neither an earlier touch nor its result may use
    // the rock up or change its share.
    for (Game::BaseEnemy* enemy : enemies) {
        rock.OnTriggerEnter(*enemy->GetSceneObject().GetComponent<Engine::BoxCollider>());
    }
    EXPECT_EQ(enemies[0]->CurrentHealth(), 75);
    EXPECT_EQ(enemies[1]->CurrentHealth(), 30) << "a share of what it had: 40 x 0.25";
    EXPECT_EQ(enemies[2]->CurrentHealth(), 75);
}

TEST_F(RockTrapTest, TheHintShowsItsIconThenTheArrowsFromTheThirdToTheFirst) {
    auto& hint = world.CreateObject("Hint").AddComponent<RockHintController>();
    const auto part = [this](const char* name) {
        return Engine::Ref<Engine::ShapeRenderer>(
            &world.CreateObject(name).AddComponent<Engine::ShapeRenderer>());
    };
    hint.arrow1 = part("A1");
    hint.arrow2 = part("A2");
    hint.arrow3 = part("A3");
    hint.rockIcon = part("Icon");
    Frames(1);
    // Listed in order of appearance, so the true values fill in from the left. A part still fading
    // in counts as hidden until its alpha passes 0.99.
    const auto shown = [&hint] {
        return std::vector<bool>{hint.rockIcon->color.a > 0.99f, hint.arrow3->color.a > 0.99f,
                                 hint.arrow2->color.a > 0.99f, hint.arrow1->color.a > 0.99f};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    // 0.22 s becomes 13 whole frames (13.2 + 0.5, cut to 13). The checks fall about 0.22, 0.42 and
    // 0.82 s after the first frame.
    Seconds(0.22f);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    Seconds(0.2f);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));
    Seconds(0.4f);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
