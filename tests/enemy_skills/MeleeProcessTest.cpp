// The dragon's breath drain and jump, and the black knight's telegraphs, on enemies from the
// spawner's pools against a hero whose hits are recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <numeric>
#include <vector>

#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/melee/MeleeProcesses.h"
#include "engine/core/LogCapture.h"
#include "tests/enemy_skills/ProcessFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

// Casts melee skills on pooled enemies and judges them by what reaches the hero or the scene.
// Hero() spawns the target and records each health change in hits, so it comes before the cast in
// each test. Dragon() prepares the breath caster for the drain tests; the jump and knight tests
// build their own enemies. The telegraph tests read no hits: their object templates note each
// marker made, and its facing is measured instead.
class MeleeProcessTest : public ProcessFixture {
protected:
    Game::BaseHero& Hero(std::int64_t health, const glm::vec3& at = glm::vec3(0.0f)) {
        Game::BaseHero& hero = SpawnHero(at);
        run->m_PlayerData().Health.SetValue(health);
        hero.OnHealthValueChange.Add(
            [this](Game::IWeapon*, Game::DamageOrigin origin, std::int64_t change, bool, bool) {
                // Checked on each change, so damage from another origin fails the test even when
                // its amount is right.
                EXPECT_EQ(origin, Game::DamageOrigin::EnemyAttack);
                hits.push_back(change);
            });
        return hero;
    }
    // A dragon whose attack times the skill's multiplier is attack x multiplier.
    Game::BaseEnemy& Dragon(float attack, float multiplier) {
        breath = std::make_shared<Skill::DragonFireBreathSkillProcess>();
        breath->fireBreath_176 = Engine::ObjectTemplate("Breath", [](Engine::SceneObject&) {});
        auto config = ProcessConfig("Dragon", breath, 500);
        // Works on a copy, so the multiplier is not written into the skill config that
        // ProcessConfig made. The enemy is then spawned from the finished config.
        auto skill = std::make_shared<Skill::SkillConfig>(*config->Skills.front());
        skill->atkMultiplier = multiplier;
        config->Skills = {skill};
        auto& dragon = SpawnAt(config, glm::vec3(0, 0, 6));
        dragon.SetAttack(attack);
        return dragon;
    }
    // Hits are recorded as negative changes; the sign is turned so that a loss reads positive. The
    // 64-bit start value keeps the sum in 64 bits.
    std::int64_t Total() const {
        return -std::accumulate(hits.begin(), hits.end(), std::int64_t{0});
    }

    std::shared_ptr<Skill::DragonFireBreathSkillProcess> breath;
    std::vector<std::int64_t> hits;
};

struct DrainCase {
    float attack;
    float multiplier;
    std::int64_t perHit;
};

class BreathDrain : public MeleeProcessTest, public ::testing::WithParamInterface<DrainCase> {};

// With 39 hits of 30 the total is 1170, more than the hero's 1000 health, so the hits must keep
// their number and size beyond that point.
TEST_P(BreathDrain, TheBreathDrainsInThirtyNineEqualHitsWithTheAttackAsTheirFloor) {
    const DrainCase c = GetParam();
    Hero(1000, glm::vec3(0.8f, 0.0f, 0.0f));  // not where the breath goes
    Game::BaseEnemy& dragon = Dragon(c.attack, c.multiplier);
    Cast(dragon);
    Seconds(7.0f);
    ASSERT_EQ(hits.size(), 39u);
    for (std::int64_t hit : hits) {
        EXPECT_EQ(hit, -c.perHit);
    }
    EXPECT_EQ(Total(), 39 * c.perHit);
}

// In the first case the share of 20.51 becomes 21 and beats the attack of 5. In the others the
// attack, 30.9 or 10 x 3.09 = 30.9, beats the share and loses its fraction, giving 30.
INSTANTIATE_TEST_SUITE_P(Cases, BreathDrain,
                         ::testing::Values(DrainCase{5.0f, 1.0f, 21},  // 800 / 39 = 20.51
                                           DrainCase{30.9f, 1.0f, 30},
                                           DrainCase{10.0f, 3.09f, 30}));

TEST_F(MeleeProcessTest, TheDrainStopsWhenTheDragonDies) {
    Hero(1000);
    Game::BaseEnemy& dragon = Dragon(5.0f, 1.0f);
    Cast(dragon);
    Seconds(0.2f + 0.4f + 1.0f);
    const std::size_t before = hits.size();
    EXPECT_GT(before, 5u);
    Kill(dragon);
    Seconds(5.0f);
    // One hit more than before the kill is tolerated; a drain that went on would add many in 5 s.
    EXPECT_LE(hits.size(), before + 1);
}

TEST_F(MeleeProcessTest, TheJumpTradesHealthReadBeforeEitherChanges) {
    Hero(2000);
    auto jump = std::make_shared<Skill::JumpSkillProcess>();
    auto& enemy = SpawnAt(ProcessConfig("Jumper", jump, 500), glm::vec3(0, 0, 3));
    CountRunDeaths();
    Engine::LogCapture log;
    Cast(enemy);
    Seconds(1.1f);
    EXPECT_TRUE(hits.empty()) << "1.2 s of jump";
    Seconds(0.2f);
    EXPECT_EQ(hits, (std::vector<std::int64_t>{-500}));
    EXPECT_EQ(run->m_PlayerData().Health.Value(), 1500);
    EXPECT_EQ(RunDeaths(), 1) << "the enemy lost the hero's 2000";
    // The enemy has 500 health, so 1500 or 2000 damage would kill it alike. Only this message
    // shows that the hero's health was read before the 500 came off.
    EXPECT_TRUE(log.Contains("to hero dmg 500, to enemy dmg 2000"));
}

TEST_F(MeleeProcessTest, TheChopTelegraphPointsWhereTheHeroWasWhenTheCastBegan) {
    Game::BaseHero& hero = Hero(1000, glm::vec3(0.5f, 0.0f, 0.0f));
    auto chop = std::make_shared<Skill::BlackKnightStraightChopProcess>();
    std::vector<Engine::Ref<Engine::SceneObject>> aims;
    chop->aimObj = Engine::ObjectTemplate(
        "Aim", [&aims](Engine::SceneObject& made) { aims.emplace_back(&made); });
    auto& knight = SpawnAt(ProcessConfig("Knight", chop), glm::vec3(0, 0, 5));
    Cast(knight);
    // Moved after the cast to tell the two moments apart: aiming at the new place would give a dot
    // product of about 0.98, far outside the tolerance of 1e-4.
    hero.GetTransform().SetPosition(glm::vec3(-0.5f, 0.0f, 0.0f));
    Seconds(0.4f);
    EXPECT_TRUE(aims.empty()) << "0.5 s of wind-up";
    Seconds(0.2f);
    ASSERT_EQ(aims.size(), 1u);
    ASSERT_TRUE(aims[0]);
    const glm::vec3 facing = aims[0]->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(facing, glm::normalize(glm::vec3(0.5f, 0.0f, -5.0f))), 1.0f, 1e-4f);
}

TEST_F(MeleeProcessTest, TheShieldBlowTelegraphIsTurnedOffTheHero) {
    Hero(1000);
    auto blow = std::make_shared<Skill::BlackKnightShieldAttackSkillProcess>();
    std::vector<Engine::Ref<Engine::SceneObject>> aims;
    blow->aimObj = Engine::ObjectTemplate(
        "Aim", [&aims](Engine::SceneObject& made) { aims.emplace_back(&made); });
    auto& knight = SpawnAt(ProcessConfig("Knight", blow), glm::vec3(0, 0, 5));
    Cast(knight);
    ASSERT_EQ(aims.size(), 1u) << "at once";
    const glm::vec3 facing = aims[0]->GetTransform().Forward();
    // Zero degrees is straight down the lane toward -z, where the hero stands. The absolute value
    // below accepts a turn to either side.
    const float angle = glm::degrees(std::atan2(facing.x, -facing.z));
    EXPECT_NEAR(std::abs(angle), 5.0f, 0.05f);
    EXPECT_NEAR(aims[0]->GetTransform().Position().x, -0.1f, 1e-4f) << "shifted across the lane";
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
