// The whole "Normal" chapter of the shipped data, walked by a hero strong enough to win: the
// world is built ahead of it node by node, portals choose the next node, every boss zone
// announces its boss, and the last boss falls before the chapter ends with "Victory".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/run/world/WorldContent.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "framework/events/SubscriptionList.h"
#include "framework/tables/GameDataTables.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/AreaPortal.h"
#include "run/world/AreaTreeGenerator.h"
#include "run/world/WorldGenerator.h"
#include "tests/creatures/enemy/EnemyFixture.h"
#include "tests/creatures/enemy/PortalSteering.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"

namespace Quarn::EnemyTest {

namespace {

using ChapterWalkTest = EnemyFixture;

TEST_F(ChapterWalkTest, AStrongHeroWalksNormalFromTheFirstAreaToTheLastBossAndWins) {
    const Testing::ShippedRunWorld shipped(world.GetSceneManager().ActiveScene(), 2026, spawner,
                                           run);
    const Game::GameDataTables& tables = shipped.Tables();
    ASSERT_TRUE(tables.gameEvent && tables.baseArea && tables.areaDifficulty);
    Game::WorldGenerator& gen = shipped.Generator();
    // The run's end check asks the run's own generator whether a boss's node is the last.
    run->m_WorldGenerator = &gen;
    ASSERT_NE(run->m_AreaPathRecorder.Get(), nullptr) << "the run scene's path recorder";
    Game::AreaPathRecorder& recorder = *run->m_AreaPathRecorder;
    recorder.Init(gen);

    BusRecorder victory;
    Quarn::Event::SubscriptionList subscriptions;
    subscriptions.Add(Bus::Subscribe<Bus::Victory>(&victory, &BusRecorder::On));
    std::vector<std::string> meetings;
    run->OnBigBossMeet.Add([&meetings](Game::BaseEnemy* boss) {
        if (boss != nullptr) {
            meetings.push_back(boss->AreaID);
        }
    });
    std::vector<std::string> bigBossDeaths;
    run->OnBigBossDeath.Add([&bigBossDeaths, &victory](Game::BaseEnemy* boss) {
        bigBossDeaths.push_back(boss->AreaID + (victory.count > 0 ? " late" : ""));
    });
    int generated = 0;
    int killed = 0;
    spawner->OnGenerateEnemy.Add([&generated](Game::BaseEnemy*) { ++generated; });
    run->OnEnemyDeath.Add([&killed](Game::BaseEnemy*) { ++killed; });
    int portalsTaken = 0;
    run->OnLeaveCurrentArea.Add([&portalsTaken](const std::string&) { ++portalsTaken; });

    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f, 0.0f, -2.0f));
    Frames(2);
    const Game::AreaTree tree = Game::AreaTreeGenerator().BuildStoryTree(10);
    gen.Generate(&tree, "", Main::GameMode::Normal);
    ASSERT_NE(gen.curAreaNode, nullptr);

    constexpr float kStep = 0.15f;  // 9 m/s at 60 frames a second
    constexpr int kFrameLimit = 12000;
    int frame = 0;
    for (; frame < kFrameLimit && victory.count == 0; ++frame) {
        glm::vec3 position = hero.GetTransform().Position();
        position.z += kStep;
        position.x = Testing::SteerFor(gen, position.z, 3.0f);
        hero.GetTransform().SetPosition(position);
        Frames(1);
    }
    Frames(10);
    subscriptions.Clear();

    ASSERT_LT(frame, kFrameLimit) << "the chapter did not end; the hero stopped at z "
                                  << hero.GetTransform().Position().z;
    EXPECT_EQ(victory.count, 1);
    EXPECT_EQ(portalsTaken, 9) << "one portal per layer after the first";
    const std::vector<std::string>& path = recorder.TraveledNodeIDList();
    ASSERT_EQ(path.size(), 10u);
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(path[i], std::to_string(i + 1) + "_0") << "the first portal is always taken";
    }
    EXPECT_EQ(gen.curAreaNode->EventType, Game::EventType::BossLevel);
    ASSERT_FALSE(meetings.empty());
    EXPECT_EQ(meetings.back(), "10_0");
    ASSERT_FALSE(bigBossDeaths.empty());
    EXPECT_EQ(bigBossDeaths.back(), "10_0") << "the last boss falls before the chapter ends";
    EXPECT_TRUE(gen.IsFinalNode());
    // Every layer placed enemies on its path and the hero ran through them.
    EXPECT_GT(generated, 40);
    EXPECT_GT(killed, 30);
}

}  // namespace

}  // namespace Quarn::EnemyTest
