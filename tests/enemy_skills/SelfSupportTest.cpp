// Heal, shield and roar on enemies from the spawner's pools: their numbers, and that no cast
// outlives the life of the enemy that cast it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemy_skills/support/SelfSupportProcesses.h"
#include "engine/core/LogCapture.h"
#include "run/status/AbnormalStatusData.h"
#include "run/status/AbnormalStatusManager.h"
#include "tests/enemy_skills/ProcessFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

using Game::HealSkillProcess;
using Game::RaorSkillProcess;
using Game::ShieldSkillProcess;

// These tests cast a skill by hand, let frames pass and then read the enemy's health, defence,
// attack or scale. Hurt and the heal ticks go through the same health channel, which Record
// listens to, so a test must hurt the enemy before it starts recording. The tests about a later
// life kill the enemy, spawn from the same configuration and assert that the pool returned the
// same object, because only then could an old cast reach the new life. Their last wait outlasts
// the old cast's duration.
class SelfSupportTest : public ProcessFixture {
protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        SpawnHero(glm::vec3(0.0f));
    }
    // Every health change the enemy's channel carries, in order.
    void Record(Game::BaseEnemy& enemy) {
        enemy.OnHealthValueChange.Add(
            [this](Game::IWeapon*, Game::DamageOrigin origin, std::int64_t change, bool, bool) {
                changes.push_back(change);
                EXPECT_EQ(origin, Game::DamageOrigin::EnemyAttack);
            });
    }
    // The amount is given as a positive number and sent as a negative change. Its Arrow origin
    // would fail the origin check in Record.
    static void Hurt(Game::BaseEnemy& enemy, std::int64_t amount) {
        enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -amount, false, false);
    }
    // The list may still hold references to objects that are gone; those give null and are not
    // counted.
    static std::size_t Live(const std::vector<Engine::Ref<Engine::SceneObject>>& objects) {
        return static_cast<std::size_t>(
            std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o.Get(); }));
    }
    std::vector<std::int64_t> changes;
};

TEST_F(SelfSupportTest, AHealTicksAShareOfTheMaximumAndStopsAtIt) {
    auto heal = std::make_shared<HealSkillProcess>();
    auto& enemy = SpawnAt(ProcessConfig("Healer", heal, 1000), glm::vec3(0, 0, 6));
    Hurt(enemy, 450);
    Record(enemy);
    Cast(enemy);
    Seconds(1.5f);
    // Each tick is a tenth of the maximum of 1000. From 550, four ticks reach 950 and the fifth is
    // cut to the 50 still missing.
    EXPECT_EQ(changes, (std::vector<std::int64_t>{100, 100, 100, 100, 50}));
    EXPECT_EQ(enemy.CurrentHealth(), 1000);
    changes.clear();
    Cast(enemy);
    Seconds(1.5f);
    // The parentheses matter: (5, 0) is five zeros, while braces would make the two values 5 and
    // 0.
    EXPECT_EQ(changes, (std::vector<std::int64_t>(5, 0))) << "at full health each tick is 0";
}

TEST_F(SelfSupportTest, AHealTickTruncatesItsShare) {
    auto heal = std::make_shared<HealSkillProcess>();
    heal->healTimes = 1;
    // A tenth of 95 is 9.5, and the enemy is at 45 after the hurt, so the cap at the maximum plays
    // no part in the result.
    auto& enemy = SpawnAt(ProcessConfig("Healer", heal, 95), glm::vec3(0, 0, 6));
    Hurt(enemy, 50);
    Record(enemy);
    Cast(enemy);
    Seconds(0.5f);
    EXPECT_EQ(changes, (std::vector<std::int64_t>{9})) << "9.5 is 9";
}

TEST_F(SelfSupportTest, AHealEndsWithItsEnemysLifeAndNeverHealsTheNextOne) {
    auto heal = std::make_shared<HealSkillProcess>();
    // Long enough that ticks are still due when the enemy is killed half a second in.
    heal->castObjDuration = 5.0f;
    auto config = ProcessConfig("Healer", heal, 1000);
    auto& enemy = SpawnAt(config, glm::vec3(0, 0, 6));
    Hurt(enemy, 900);
    Cast(enemy);
    Seconds(0.5f);  // the turn and the first tick
    Kill(enemy);
    auto& again = SpawnAt(config, glm::vec3(0, 0, 9));
    ASSERT_EQ(&again, &enemy);
    // The new life has to be below its maximum: at full health a leftover tick would be 0 and go
    // unnoticed, while here it would lift 500 to 600.
    Hurt(again, 500);
    Seconds(6.0f);
    EXPECT_EQ(again.CurrentHealth(), 500) << "the old life's ticks stopped with it";
}

TEST_F(SelfSupportTest, AHealByACreatureWithoutEnemyHealthIsTold) {
    Engine::LogCapture log;
    HealSkillProcess heal;
    Game::BaseHero& hero = *run->GameData().Hero();
    // Called directly because the hero has no skill configuration here. The process is a local, so
    // it stays in scope while the detached cast runs through the frames below.
    heal.SkillStart(&hero).Detach();
    Seconds(0.5f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no enemy health"));
}

TEST_F(SelfSupportTest, EachShieldAddsItsDefenceAndAnObjectForTheRestOfTheLifeOnly) {
    auto shield = std::make_shared<ShieldSkillProcess>();
    int shields = 0;
    auto config = ProcessConfig(
        "Shielder", shield, 100, false,
        Engine::ObjectTemplate("Shield", [&shields](Engine::SceneObject&) { ++shields; }));
    auto& enemy = SpawnAt(config, glm::vec3(0, 0, 6));
    auto& statuses = enemy.GetSceneObject().AddComponent<Game::AbnormalStatusManager>();
    // The body from ProcessConfig has no status manager, so one is attached and linked before the
    // first cast, which records its defence bonus as a status.
    enemy.castedStatusManager = &statuses;
    // A base of 5 keeps the total apart from the status value: 5 + 10 = 15 against 10, then 25
    // after the second cast. It also shows that the next life drops the base as well as the
    // bonuses.
    enemy.SetDefense(5.0f);
    Cast(enemy);
    Frames(2);
    EXPECT_FLOAT_EQ(enemy.Defense(), 15.0f);
    EXPECT_FLOAT_EQ(enemy.GetStatusValue(EnemyCondition::Defense_Value), 10.0f);
    Cast(enemy);
    Frames(2);
    EXPECT_FLOAT_EQ(enemy.Defense(), 25.0f);
    // This counts shields ever built; Live counts those that still exist, which is what must fall
    // to 0 after the death.
    EXPECT_EQ(shields, 2);
    EXPECT_EQ(Live(enemy.castObjList()), 2u);
    Kill(enemy);
    Frames(2);
    auto& again = SpawnAt(config, glm::vec3(0, 0, 9));
    ASSERT_EQ(&again, &enemy);
    EXPECT_FLOAT_EQ(again.Defense(), 0.0f) << "the next life starts from its configuration";
    EXPECT_EQ(Live(again.castObjList()), 0u) << "its shields went with its death";
}

TEST_F(SelfSupportTest, OverlappingRoarsEachTakeBackTheirOwnBonus) {
    auto roar = std::make_shared<RaorSkillProcess>();
    roar->duration = 2.0f;
    auto& enemy = SpawnAt(ProcessConfig("Roarer", roar), glm::vec3(0, 0, 6));
    EXPECT_FLOAT_EQ(enemy.Attack(), 5.0f);
    enemy.SetAttack(10.0f);
    Cast(enemy);
    Seconds(0.3f);
    // A roar adds the attack it finds: 10 becomes 20, and the second roar, finding 20, makes it
    // 40.
    EXPECT_FLOAT_EQ(enemy.Attack(), 20.0f);
    Seconds(0.7f);
    Cast(enemy);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(enemy.Attack(), 40.0f);
    // Now 2.5 s in: the first roar has run its 2 s, while the second, cast at 1 s, is still on.
    // Taking back its own 10 leaves 30; halving the attack would leave 20.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(enemy.Attack(), 30.0f) << "the first roar is over";
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(enemy.Attack(), 10.0f);
}

TEST_F(SelfSupportTest, ARoarWidensTheBodyForGood) {
    auto roar = std::make_shared<RaorSkillProcess>();
    roar->duration = 1.0f;
    roar->addMultiplier = 0.5f;
    roar->sizeMultiplier = 1.5f;
    auto& enemy = SpawnAt(ProcessConfig("Roarer", roar), glm::vec3(0, 0, 6));
    // With addMultiplier 0.5 the bonus is 10, so the attack rises to 30 and later returns to 20.
    enemy.SetAttack(20.0f);
    Cast(enemy);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(enemy.Attack(), 30.0f);
    Seconds(1.1f);
    // Only the width grows, from 1 to 1.5; the height stays at 1. The width is read again after
    // the attack bonus has gone, to show that the two do not end together.
    EXPECT_NEAR(enemy.GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(enemy.GetTransform().LocalScale().y, 1.0f);
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(enemy.Attack(), 20.0f);
    EXPECT_NEAR(enemy.GetTransform().LocalScale().x, 1.5f, 1e-4f) << "the scale stays";
}

TEST_F(SelfSupportTest, ARoarOfAnEarlierLifeNeverLowersTheAttackOfTheNext) {
    auto roar = std::make_shared<RaorSkillProcess>();
    roar->duration = 3.0f;
    auto config = ProcessConfig("Roarer", roar);
    auto& enemy = SpawnAt(config, glm::vec3(0, 0, 6));
    Cast(enemy);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(enemy.Attack(), 10.0f);
    Kill(enemy);
    auto& again = SpawnAt(config, glm::vec3(0, 0, 9));
    ASSERT_EQ(&again, &enemy);
    EXPECT_FLOAT_EQ(again.Attack(), 5.0f);
    // Outlasts the roar's 3 s. If the old roar still took back its bonus of 5, this life's attack
    // would fall from 5 to 0.
    Seconds(4.0f);
    EXPECT_FLOAT_EQ(again.Attack(), 5.0f) << "the old roar ended with its life";
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
