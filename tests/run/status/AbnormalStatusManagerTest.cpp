// Tests of the enemy statuses: merging, the countdown in game time, badges, and the clearing
// at a spawn and at a restart.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "engine/async/Task.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/status/AbnormalStatusManager.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

// 1/16 s frames keep the game clock exact: the 0.1 s checks come every 0.125 s.
constexpr float kFrame = 1.0f / 16.0f;

std::shared_ptr<AbnormalStatusData> Status(EnemyCondition kind, float value, float seconds,
                                           bool chooseBigger = true) {
    auto status = std::make_shared<AbnormalStatusData>(kind, value, seconds);
    status->chooseBigger = chooseBigger;
    return status;
}

class AbnormalStatusManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world);
        run = &managers->Run();
        Engine::SceneObject& enemy = world.CreateObject("Enemy");
        statuses = &enemy.AddComponent<AbnormalStatusManager>();
        statuses->spriteContainer.icons.push_back(
            {EnemyCondition::Scroll_Target, Engine::Sprite{"icons/target", 0, {64, 64}, false}});
        statuses->Init(run);
        driver.RunFrames(1);
    }
    void TearDown() override {
        spawns.clear();
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    // An enemy configuration whose body carries its statuses beside it, as the run's enemies
    // are built (their badges made under the body when a status first needs one).
    static std::shared_ptr<Creature::Enemy::EnemyConfig> StatusEnemy(float defense = 0.0f) {
        auto config = std::make_shared<Creature::Enemy::EnemyConfig>();
        config->ID = "status_dummy";
        config->MaxHealth = 10;
        config->Defense = defense;
        config->AssetRefPrefab3D =
            Engine::ObjectTemplate("Body_status", [](Engine::SceneObject& root) {
                auto& enemy = root.AddComponent<BaseEnemy>();
                enemy.castedStatusManager = &root.AddComponent<AbnormalStatusManager>();
            });
        return config;
    }
    // Killed through the damage channel: its death hands it back to its pool.
    static void Kill(BaseEnemy& enemy) {
        enemy.OnHealthValueChange.Invoke(nullptr, DamageOrigin::Arrow, -1000, false, false);
    }

    // An enemy of config from the run's spawner (its pool, its death routing); the frames the
    // spawn takes are run.
    BaseEnemy& Spawn(const std::shared_ptr<Creature::Enemy::EnemyConfig>& config) {
        const std::size_t before = spawned.size();
        spawns.push_back(run->m_MonsterSpawnManager->CreateMonster(
            config, nullptr, glm::vec3(0.0f), "1_0", Quarn::Enemy::EnemyType::NormalEnemy, 1.0f,
            1.0f, [this](BaseEnemy* enemy) { spawned.push_back(enemy); }));
        for (int frame = 0; frame < 5 && spawned.size() == before; ++frame) {
            driver.RunFrames(1);
        }
        if (spawned.size() == before) {
            throw std::runtime_error(config->ID + " did not spawn");
        }
        return *spawned.back();
    }

    // Runs whole 0.1 s checks (one every 0.125 s of game time).
    void RunChecks(int checks) { driver.RunFrames(2 * checks); }
    std::vector<std::string> BusyTexts() const {
        std::vector<std::string> texts;
        for (const auto& icon : statuses->BusyIcons()) {
            texts.push_back(icon ? icon->Text() : "<gone>");
        }
        return texts;
    }

    Engine::World world;
    Engine::HeadlessDriver driver{world, kFrame};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    AbnormalStatusManager* statuses = nullptr;
    Engine::LogCapture log;
    std::deque<Engine::Task<void>> spawns;
    std::vector<BaseEnemy*> spawned;
};

struct MergeCase {
    float firstValue, firstTime;
    float secondValue, secondTime;
    bool secondChoosesBigger;
    float value, time;
};

TEST_F(AbnormalStatusManagerTest, StatusesOfOneKindMergeByTheNewStatusRule) {
    const MergeCase cases[] = {
        {1, 99999, 2, 99999, true, 2, 99999},  // stacks go up by the caller's new total
        {2, 99999, 1, 99999, true, 2, 99999},  // a lower total leaves the higher
        {8, 3, 5, 9999, false, 5, 9999},       // a defence cut keeps the smaller value
        {5, 9999, 8, 3, false, 5, 9999},       // ... and the longer time
    };
    for (const MergeCase& c : cases) {
        statuses->ClearAllStatus();
        statuses->AddStatus(Status(EnemyCondition::Scroll_Target, c.firstValue, c.firstTime));
        auto second = Status(EnemyCondition::Scroll_Target, c.secondValue, c.secondTime,
                             c.secondChoosesBigger);
        statuses->AddStatus(second);
        ASSERT_EQ(statuses->GetStatusCount(), 1);
        auto merged = statuses->GetAllStatus(EnemyCondition::Scroll_Target);
        ASSERT_TRUE(merged);
        EXPECT_NE(merged, second) << "the merged-in object is not kept";
        EXPECT_EQ(merged->value, c.value) << c.firstValue << " then " << c.secondValue;
        EXPECT_EQ(merged->existTime, c.time) << c.firstValue << " then " << c.secondValue;
        EXPECT_EQ(statuses->BusyIcons().size(), 1u);
    }
    EXPECT_FALSE(statuses->GetAllStatus(EnemyCondition::Multi_Arrow));
}

TEST_F(AbnormalStatusManagerTest, AStatusRunsOutOnItsThirdCheckInGameTime) {
    auto added = Status(EnemyCondition::Multi_Arrow, 1, 0.25f);
    statuses->AddStatus(added);
    EXPECT_EQ(statuses->GetAllStatus(EnemyCondition::Multi_Arrow), added) << "kept, not copied";

    RunChecks(2);  // 0.15, then 0.05
    ASSERT_EQ(statuses->GetStatusCount(), 1);
    EXPECT_NEAR(added->existTime, 0.05f, 1e-5f);

    // A paused game stands the countdown still.
    world.GetTime().timeScale = 0.0f;
    driver.RunFrames(100);
    EXPECT_EQ(statuses->GetStatusCount(), 1);
    world.GetTime().timeScale = 1.0f;

    RunChecks(1);  // -0.05
    EXPECT_EQ(statuses->GetStatusCount(), 0);
    EXPECT_TRUE(statuses->BusyIcons().empty());
    EXPECT_EQ(statuses->AvailableIcons().size(), 1u);
}

TEST_F(AbnormalStatusManagerTest, ADisabledCountdownStandsStillAndEachEnableRunsItOnce) {
    auto added = Status(EnemyCondition::Multi_Arrow, 1, 1.0f);
    statuses->AddStatus(added);
    RunChecks(1);
    EXPECT_NEAR(added->existTime, 0.9f, 1e-5f);

    statuses->SetEnabled(false);
    RunChecks(3);
    EXPECT_NEAR(added->existTime, 0.9f, 1e-5f) << "no check while disabled";

    // An enable checks at once and then every 0.1 s; one in the middle of a wait leaves the
    // wait of the countdown before it to end without a check.
    statuses->SetEnabled(true);
    EXPECT_NEAR(added->existTime, 0.8f, 1e-5f);
    driver.RunFrames(1);
    statuses->SetEnabled(false);
    statuses->SetEnabled(true);
    EXPECT_NEAR(added->existTime, 0.7f, 1e-5f);
    RunChecks(2);
    EXPECT_NEAR(added->existTime, 0.5f, 1e-5f) << "one countdown, not two";
}

TEST_F(AbnormalStatusManagerTest, BadgesShowTheValueAndAreReused) {
    statuses->AddStatus(Status(EnemyCondition::Scroll_Target, 0.5f, 10));
    statuses->AddStatus(Status(EnemyCondition::Defense_Value, 0, 10));
    EXPECT_EQ(BusyTexts(), (std::vector<std::string>{".5", ""}));
    EXPECT_EQ(statuses->BusyIcons()[0]->IconScale(), 0.5f);
    // A kind without an icon gets the default one, with an error.
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "no corresponding icon condition:Defense_Value"));

    statuses->AddStatus(Status(EnemyCondition::Defense_Value, 1234.6f, 10));
    EXPECT_EQ(BusyTexts(), (std::vector<std::string>{".5", "1,235"}));

    statuses->ClearAllStatus();
    ASSERT_EQ(statuses->AvailableIcons().size(), 2u);
    Engine::SceneObject* first = &statuses->AvailableIcons()[0]->GetSceneObject();
    EXPECT_FALSE(first->ActiveSelf());
    statuses->AddStatus(Status(EnemyCondition::Multi_Arrow, 2, 10));
    ASSERT_EQ(statuses->BusyIcons().size(), 1u);
    EXPECT_EQ(&statuses->BusyIcons()[0]->GetSceneObject(), first) << "a hidden badge is reused";
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(statuses->GetSceneObject().ChildCount(), 2u);
}

// A pooled enemy's next life starts with nothing of its last one's statuses, and a restart of
// the run clears every enemy's statuses, however often the enemy was spawned.
TEST_F(AbnormalStatusManagerTest, ASpawnAndARestartLeaveNoStatus) {
    const auto config = StatusEnemy();
    BaseEnemy& enemy = Spawn(config);
    ASSERT_NE(enemy.castedStatusManager.Get(), nullptr);
    AbnormalStatusManager& own = *enemy.castedStatusManager.Get();
    own.AddStatus(Status(EnemyCondition::Scroll_Target, 3, 99999));
    own.AddStatus(Status(EnemyCondition::Defense_Value, 40, 9999));
    ASSERT_EQ(own.GetStatusCount(), 2);

    // Killed, it goes back to its pool; the next spawn of its kind is the same enemy.
    Kill(enemy);
    ASSERT_EQ(run->m_MonsterSpawnManager->CountKept(*config), 1u) << "back in the pool";
    driver.RunFrames(20);
    BaseEnemy& next = Spawn(config);
    ASSERT_EQ(&next, &enemy) << "the pool hands the released enemy out again";
    EXPECT_EQ(own.GetStatusCount(), 0);
    EXPECT_TRUE(own.BusyIcons().empty());

    // The countdown runs again in the new life.
    own.AddStatus(Status(EnemyCondition::Multi_Arrow, 1, 0.1f));
    RunChecks(1);
    EXPECT_EQ(own.GetStatusCount(), 0);

    own.AddStatus(Status(EnemyCondition::Scroll_Target, 1, 99999));
    run->GameRestart();
    EXPECT_EQ(own.GetStatusCount(), 0);
    EXPECT_TRUE(own.BusyIcons().empty());
}

// An armoured enemy starts each life with its defence status: the badge of its next life is
// one that lives on, not one of the last life's dropped with it.
TEST_F(AbnormalStatusManagerTest, AnArmouredEnemysNextLifeShowsItsDefenceBadge) {
    const auto config = StatusEnemy(5.0f);
    BaseEnemy& enemy = Spawn(config);
    AbnormalStatusManager& own = *enemy.castedStatusManager.Get();
    ASSERT_EQ(own.BusyIcons().size(), 1u) << "the defence badge";
    const std::size_t parts = enemy.GetSceneObject().ChildCount();

    Kill(enemy);
    ASSERT_EQ(run->m_MonsterSpawnManager->CountKept(*config), 1u) << "back in the pool";
    ASSERT_EQ(&Spawn(config), &enemy);
    driver.RunFrames(1);
    ASSERT_EQ(own.GetStatusCount(), 1);
    ASSERT_EQ(own.BusyIcons().size(), 1u);
    ASSERT_TRUE(own.BusyIcons()[0]) << "shown on a badge that lives";
    EXPECT_TRUE(own.BusyIcons()[0]->GetSceneObject().ActiveSelf());
    EXPECT_EQ(enemy.GetSceneObject().ChildCount(), parts) << "the badge reused, none made";
}

}  // namespace
}  // namespace Quarn::Game
