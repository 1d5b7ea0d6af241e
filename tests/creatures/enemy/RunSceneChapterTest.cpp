// The "Normal" chapter in the run scene the game builds, on the shipped data: the app starts the
// run, its start-up generates the world ahead of the hero, a hero made strong runs it from the
// first area to the last boss steering for the first portal of each group, and the last boss's
// death ends the chapter with one "Victory".
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/async/Task.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/RunRandom.h"
#include "run/flags/FlagGroupCreator.h"
#include "run/world/AreaPortal.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIGetEventPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "tests/app/AppFixture.h"
#include "tests/creatures/enemy/OpenRunPanels.h"
#include "tests/creatures/enemy/PortalSteering.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"

namespace Quarn::EnemyTest {
namespace {

struct Heard {
    int count = 0;
    void On(Event::EventArgs&) { ++count; }
};

class RunSceneChapterTest : public Testing::AppFixture,
                            public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dataFolder = Testing::ShippedRunWorld::DataRoot();
    }

    /// The app on a fresh save, past an empty login screen, in a run of "Normal" that has sent
    /// "GameStart".
    void StartNormalRun() {
        StartPastEmptyLogin();
        if (HasFatalFailure()) {
            return;
        }
        Main::MainManager& root = *Main::MainManager::Instance();
        subscriptions_.Add(
            Event::Dispatcher::Instance()->Subscribe("GameStart", &started, &Heard::On));
        subscriptions_.Add(
            Event::Dispatcher::Instance()->Subscribe("Victory", &victory, &Heard::On));
        for (const char* meeting : kMeetings) {
            subscriptions_.Add(Event::Dispatcher::Instance()->Subscribe(meeting, &met, &Heard::On));
        }
        Game::RunRandom::Seed(GetParam());
        root.PlayGame(Main::GameMode::Normal, 1);
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        ASSERT_TRUE(driver->RunUntil([this] { return started.count > 0; }, 120));
    }
    void TearDown() override {
        subscriptions_.Clear();
        AppFixture::TearDown();
    }

    static constexpr const char* kMeetings[] = {"MeetAngel", "MeetDevil", "MeetMerchant",
                                                "MeetBlackSmith"};
    Heard started;
    Heard victory;
    Heard met;

    Quarn::Event::SubscriptionList subscriptions_;
};

using Testing::KeepTheRunGoing;

TEST_P(RunSceneChapterTest, AStrongHeroRunsNormalInTheGamesRunSceneToTheLastBossAndWins) {
    Engine::LogCapture log;
    StartNormalRun();
    Game::GameManager& run = *Game::GameManager::Instance();
    Game::WorldGenerator* world = run.GetWorldGenerator();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->curAreaNode, nullptr) << "the start-up built the first node";
    EXPECT_EQ(world->curAreaNode->ID, "1_0");
    ASSERT_EQ(world->Map().size(), 10u) << "the chapter's ten layers";
    ASSERT_NE(run.GameData().Hero(), nullptr);
    Engine::SceneObject* heroNode = run.GetHeros();
    ASSERT_NE(heroNode, nullptr);

    // Strong and quick: the run is about the world, not the fight.
    Game::PlayerData& sheet = run.m_PlayerData();
    sheet.Health.SetValue(1'000'000'000);
    sheet.SpeedForwardMulti.SetValue(6.0f);
    sheet.NormalAtk_FinalAtkMultiplier.SetValue(1000.0f);

    std::vector<std::string> meetings;
    run.OnBigBossMeet.Add([&meetings](Game::BaseEnemy* boss) {
        if (boss != nullptr) {
            meetings.push_back(boss->AreaID);
        }
    });
    std::vector<std::string> bigBossDeaths;
    run.OnBigBossDeath.Add([&bigBossDeaths, this](Game::BaseEnemy* boss) {
        bigBossDeaths.push_back(boss->AreaID + (victory.count > 0 ? " late" : ""));
    });
    int flagGroups = 0;
    ASSERT_NE(run.m_FlagManager.Get(), nullptr);
    run.m_FlagManager->OnFlagCreate.Add([&flagGroups](Game::FlagGroupManager*) { ++flagGroups; });
    std::vector<std::string> left;
    run.OnLeaveCurrentArea.Add([&left](const std::string& id) { left.push_back(id); });

    constexpr int kFrameLimit = 20000;
    int frame = 0;
    for (; frame < kFrameLimit && victory.count == 0; ++frame) {
        glm::vec3 position = heroNode->GetTransform().Position();
        position.x = Testing::SteerFor(*world, position.z, 3.0f);
        heroNode->GetTransform().SetPosition(position);
        KeepTheRunGoing(run);
        driver->RunFrames(1);
    }
    driver->RunFrames(120);

    ASSERT_LT(frame, kFrameLimit) << "the chapter did not end; the hero stopped at z "
                                  << heroNode->GetTransform().Position().z << " in node "
                                  << (world->curAreaNode ? world->curAreaNode->ID : "none");
    EXPECT_EQ(victory.count, 1);
    EXPECT_GT(flagGroups, 0) << "the paths' flag gates were placed";
    // The first portal leads to the next layer's first node: the characters of those event
    // areas stand on the way (the last node places none).
    int charactersOnTheWay = 0;
    for (std::size_t layer = 0; layer + 1 < world->Map().size(); ++layer) {
        const Game::EventType type = world->Map()[layer].front().EventType;
        if (type == Game::EventType::Angel || type == Game::EventType::Devil ||
            type == Game::EventType::Merchant || type == Game::EventType::BlackSmith) {
            ++charactersOnTheWay;
        }
    }
    EXPECT_EQ(met.count, charactersOnTheWay) << "every character on the way was met once";
    EXPECT_EQ(left.size(), 9u) << "one portal taken per layer after the first";
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i], std::to_string(i + 1) + "_0") << "the first portal is always taken";
    }
    ASSERT_NE(world->curAreaNode, nullptr);
    EXPECT_EQ(world->curAreaNode->ID, "10_0");
    EXPECT_TRUE(world->IsFinalNode());
    ASSERT_FALSE(meetings.empty());
    EXPECT_EQ(meetings.back(), "10_0") << "the boss zone announced the last boss";
    ASSERT_FALSE(bigBossDeaths.empty());
    EXPECT_EQ(bigBossDeaths.back(), "10_0") << "the last boss falls before the chapter ends";
    // Every node the chapter built found its rows, assets, templates and enemies.
    for (const char* fault :
         {"has no base-area asset", "has no event asset", "has no event row", "no zone template",
          "no candidate", "cannot find event", "was not spawned", "has no configuration",
          "failed to build", "level out of range", "is beyond the"}) {
        EXPECT_FALSE(log.Contains(fault)) << fault;
    }
}

TEST_P(RunSceneChapterTest, TheGatesAndChestsOfTheGamesRunSceneCarryTheShippedBonuses) {
    Engine::LogCapture log;
    StartNormalRun();
    Game::ItemManager* items = Game::GameManager::Instance()->GetItemManager();
    ASSERT_NE(items, nullptr);
    const std::vector<Game::BuffData> flags = items->GetRandomFlagBuff(3);
    ASSERT_EQ(flags.size(), 3u) << "a gate of three flags gets three bonuses";
    for (const Game::BuffData& bonus : flags) {
        EXPECT_FALSE(bonus.buffKey.empty());
        EXPECT_GT(bonus.buffValue, 0.0f) << bonus.buffKey;
    }
    EXPECT_FALSE(log.Contains("buff_category.json"));
}

}  // namespace
// Seed 1 meets a summoning small boss before any arrow reaches it, seed 3 a character on the
// way; 16 is a plain walk.
INSTANTIATE_TEST_SUITE_P(Seeds, RunSceneChapterTest, ::testing::Values(1u, 3u, 16u));

}  // namespace Quarn::EnemyTest
