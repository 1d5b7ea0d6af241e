// Tests of the enemy statuses: merging, the countdown in game time, badges, and the clearing
// at a spawn and at a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/status/AbnormalStatusManager.h"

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
        run = &world.CreateObject("GameManager").AddComponent<GameManager>();
        Engine::SceneObject& enemy = world.CreateObject("Enemy");
        statuses = &enemy.AddComponent<AbnormalStatusManager>();
        statuses->spriteContainer.icons.push_back(
            {EnemyCondition::Scroll_Target, Engine::Sprite{"icons/target", 0, {64, 64}, false}});
        statuses->Init(run);
        driver.RunFrames(1);
    }
    void TearDown() override { Framework::SingletonWorld::Set(nullptr); }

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
    GameManager* run = nullptr;
    AbnormalStatusManager* statuses = nullptr;
    Engine::LogCapture log;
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

// A pooled enemy's spawn calls Init: nothing of its last life is left, and a restart of the
// run clears every enemy's statuses, however often the enemy was spawned.
TEST_F(AbnormalStatusManagerTest, ASpawnAndARestartLeaveNoStatus) {
    statuses->AddStatus(Status(EnemyCondition::Scroll_Target, 3, 99999));
    statuses->AddStatus(Status(EnemyCondition::Defense_Value, 40, 9999));
    statuses->GetSceneObject().SetActive(false);  // back in the pool
    driver.RunFrames(20);
    statuses->GetSceneObject().SetActive(true);
    statuses->Init(run);
    EXPECT_EQ(statuses->GetStatusCount(), 0);
    EXPECT_TRUE(statuses->BusyIcons().empty());

    // The countdown runs again in the new life.
    statuses->AddStatus(Status(EnemyCondition::Multi_Arrow, 1, 0.1f));
    RunChecks(1);
    EXPECT_EQ(statuses->GetStatusCount(), 0);

    statuses->Init(run);
    statuses->AddStatus(Status(EnemyCondition::Scroll_Target, 1, 99999));
    run->GameRestart();
    EXPECT_EQ(statuses->GetStatusCount(), 0);
    EXPECT_TRUE(statuses->BusyIcons().empty());
}

}  // namespace
}  // namespace Quarn::Game
