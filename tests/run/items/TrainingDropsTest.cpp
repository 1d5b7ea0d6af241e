// The run scene with its hero and world as the game builds them, and the training area: the
// hero's kills drop coins and orbs that fly to the hero and are collected into its gold and
// experience.
#include <gtest/gtest.h>

#include <optional>

#include "content/run/HeroContent.h"
#include "content/run/TrainingArea.h"
#include "content/run/items/ItemContent.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/exp/ExpManager.h"
#include "run/feedback/FrameManager.h"
#include "run/world/WorldGenerator.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

TEST(TrainingDropsTest, KillsInTheRunSceneDropGoldAndExperienceThatReachTheHero) {
    std::optional<Testing::ShippedRunWorld> shipped;  // outlives the world that reads it
    Engine::World world;
    Engine::HeadlessDriver driver{world};
    Framework::SingletonWorld::Set(&world);
    Engine::Scene& scene = world.GetSceneManager().ActiveScene();
    Quarn::Testing::RunManagers managers{world};
    GameManager& run = managers.Run();
    shipped.emplace(scene, 2026, run.m_MonsterSpawnManager.Get(), &run);
    run.m_WorldGenerator = &shipped->Generator();
    Content::BuildTrainingArea(scene, &run);
    ItemManager* items = run.GetItemManager();
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->m_itemSetting, nullptr);
    EXPECT_EQ(items->m_itemSetting->gold, "Drop_Gold");
    int kills = 0;
    run.OnEnemyDeath.Add([&kills](BaseEnemy*) { ++kills; });

    driver.RunSeconds(30.0);
    ASSERT_GE(kills, 2);
    EXPECT_GE(static_cast<long long>(run.m_PlayerData().InGameGold), 12LL * kills - 30);
    ASSERT_NE(ExpManager::Instance(), nullptr);
    EXPECT_GE(ExpManager::Instance()->CurTotalExp(), 3.0f * static_cast<float>(kills - 1))
        << "every kill's orbs but the last one's have landed";
    Framework::SingletonWorld::Set(nullptr);
}

}  // namespace
}  // namespace Quarn::Game
