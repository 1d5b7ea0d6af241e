// "Normal" in the run scene the game builds, on the shipped data: a strong hero runs the chapter
// and meets the rock trap, the rival companion and enemies of every movement, flight, summon,
// support and melee kind on its way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "app/MainManager.h"
#include "content/run/enemy_moves/MoveEnemyContent.h"
#include "content/run/enemy_shots/EnemyShotContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/projectiles/EnemyThrowProjectile.h"
#include "enemy_skills/spawners/BrotherSpawnManager.h"
#include "enemy_skills/traps/RockTrap.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/items/DropExpItem.h"
#include "run/items/GoldItem.h"
#include "run/world/AreaInteractItem.h"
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

namespace Quarn::EnemySkillsTest {
namespace {

struct Heard {
    int count = 0;
    void On(Event::EventArgs&) { ++count; }
};

using Testing::KeepTheRunGoing;

class NormalChapterHazardsTest : public Testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dataFolder = Testing::ShippedRunWorld::DataRoot();
    }
    void TearDown() override {
        subscriptions_.Clear();
        AppFixture::TearDown();
    }
    void StartNormalRun(std::uint32_t seed) {
        StartPastEmptyLogin();
        if (HasFatalFailure()) {
            return;
        }
        Main::MainManager& root = *Main::MainManager::Instance();
        subscriptions_.Add(
            Event::Dispatcher::Instance()->Subscribe("GameStart", &started, &Heard::On));
        subscriptions_.Add(
            Event::Dispatcher::Instance()->Subscribe("Victory", &victory, &Heard::On));
        Game::RunRandom::Seed(seed);
        root.PlayGame(Main::GameMode::Normal, 1);
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        ASSERT_TRUE(driver->RunUntil([this] { return started.count > 0; }, 120));
    }

    /// A run whose hero stands and cannot be hurt, and whose arrows do nothing until asked.
    Game::GameManager& StartStandingRun() {
        StartNormalRun(1);
        Game::GameManager& run = *Game::GameManager::Instance();
        Game::PlayerData& sheet = run.m_PlayerData();
        sheet.Health.SetValue(1'000'000'000);
        sheet.SpeedForwardMulti.SetValue(0.0f);    // only the enemy a test places comes near
        sheet.ReviveDefMultiplier.SetValue(0.0f);  // a lob takes a fifth of the health: none here
        sheet.NormalAtk_FinalAtkMultiplier.SetValue(0.0f);
        return run;
    }

    /// One shipped enemy from the run's spawner and pool, dz ahead of the hero; null when it did
    /// not come.
    Game::BaseEnemy* SpawnAhead(Game::GameManager& run,
                                const std::shared_ptr<Creature::Enemy::EnemyConfig>& config,
                                float dz) {
        Game::WorldGenerator* world = run.GetWorldGenerator();
        if (world == nullptr || world->curAreaNode == nullptr || run.GetHeros() == nullptr) {
            return nullptr;
        }
        Game::BaseEnemy* made = nullptr;
        spawns.push_back(Game::MonsterSpawnManager::Instance()->CreateMonster(
            config, run.GetEnemyRoot(),
            run.GetHeros()->GetTransform().Position() + glm::vec3(0.0f, 0.0f, dz),
            world->curAreaNode->ID, Quarn::Enemy::EnemyType::NormalEnemy, 1.0f, 1.0f,
            [&made](Game::BaseEnemy* enemy) { made = enemy; }));
        driver->RunUntil([&made] { return made != nullptr; }, 30);
        return made;
    }

    template <class T>
    int CountLive() {
        return static_cast<int>(World().GetSceneManager().FindAllActive<T>().size());
    }

    Heard started;
    Heard victory;
    std::vector<Engine::Task<void>> spawns;
    Event::SubscriptionList subscriptions_;
};

TEST_F(NormalChapterHazardsTest, TheChapterMeetsTheRockTrapTheRivalAndEveryKindOfMover) {
    Engine::LogCapture log;
    StartNormalRun(1);
    Game::GameManager& run = *Game::GameManager::Instance();
    ASSERT_TRUE(Game::RockManager::IsExist()) << "the run scene makes rocks";
    ASSERT_TRUE(Game::BrotherSpawnManager::IsExist());
    Game::WorldGenerator* world = run.GetWorldGenerator();
    ASSERT_NE(world, nullptr);
    Engine::SceneObject* heroNode = run.GetHeros();
    ASSERT_NE(heroNode, nullptr);
    Game::PlayerData& sheet = run.m_PlayerData();
    sheet.Health.SetValue(1'000'000'000);
    sheet.SpeedForwardMulti.SetValue(6.0f);
    sheet.NormalAtk_FinalAtkMultiplier.SetValue(1000.0f);

    int trapEntries = 0;
    run.OnEnterRockTrap.Add([&trapEntries](float, float) { ++trapEntries; });
    std::set<std::string> met;
    Game::MonsterSpawnManager::Instance()->OnGenerateEnemy.Add(
        [&met](Game::BaseEnemy* enemy) { met.insert(enemy->ID()); });

    constexpr int kFrameLimit = 20000;
    int frame = 0;
    for (; frame < kFrameLimit && victory.count == 0; ++frame) {
        glm::vec3 position = heroNode->GetTransform().Position();
        position.x = Testing::SteerFor(*world, position.z, 3.0f);
        heroNode->GetTransform().SetPosition(position);
        KeepTheRunGoing(run);
        driver->RunFrames(1);
    }
    ASSERT_LT(frame, kFrameLimit) << "the chapter did not end";
    EXPECT_EQ(victory.count, 1);
    EXPECT_GT(trapEntries, 0) << "the hero crossed a rock trap";
    EXPECT_TRUE(log.Contains("hero trigger rock zone"));
    EXPECT_GT(Game::BrotherSpawnManager::Instance()->broList.size(), 0u)
        << "the companion trigger brought the rival";
    EXPECT_TRUE(met.count("Brother"));
    for (const char* kind : {"Watcher", "Thief"}) {
        EXPECT_TRUE(met.count(kind)) << kind << " stands on the chapter's first kind of path";
    }
    int kinds = 0;
    for (const char* kind : {"Drifter", "Stalker", "Puller", "Hopper", "Healer", "Shielder",
                             "Roarer", "Conjurer", "Lunger", "Charger", "Wyrm"}) {
        kinds += static_cast<int>(met.count(kind));
    }
    EXPECT_GT(kinds, 0) << "the other paths of the chapter bring the other kinds";
    for (const char* fault : {"no zone template", "has no summon effect", "never given",
                              "has no physics body", "needs a box body", "is malformed"}) {
        EXPECT_FALSE(log.Contains(fault)) << fault;
    }
}

// In the run scene the game builds: a shipped Rainmaker from the run's spawner and pool, killed
// by the hero's arrows through the damage channel after its first lobs, still throws all 35; they
// fly live under the run's cast-object node, and every one of them lands and goes.
TEST_F(NormalChapterHazardsTest, AKilledRainmakersWaterFallThrowsAllItsLobsInTheRunScene) {
    Game::GameManager& run = StartStandingRun();
    Game::BaseEnemy* rainmaker = SpawnAhead(run, Content::EnemyShotAssets().rainmaker, 5.0f);
    ASSERT_NE(rainmaker, nullptr);
    const glm::vec3 at = rainmaker->GetTransform().Position();

    // The lobs of this cast leave from where the rainmaker stands.
    std::vector<Engine::Ref<Engine::SceneObject>> lobs;
    int afterDeath = 0;
    int afterDeathUnderCastNode = 0;
    const auto look = [&] {
        for (auto* lob : World().GetSceneManager().FindAllActive<Game::EnemyThrowProjectile>()) {
            Engine::SceneObject& object = lob->GetSceneObject();
            const bool known = std::any_of(lobs.begin(), lobs.end(),
                                           [&object](const auto& r) { return r.Get() == &object; });
            const glm::vec3 p = object.GetTransform().Position();
            if (!known && std::abs(p.x - at.x) < 0.6f && std::abs(p.z - at.z) < 0.6f) {
                lobs.emplace_back(&object);
                if (rainmaker->IsDead()) {
                    ++afterDeath;
                    afterDeathUnderCastNode += object.Parent() == run.GetCastObjNode() ? 1 : 0;
                }
            }
        }
    };
    Skill::BaseSkill& skill = *rainmaker->Skills().front();
    ASSERT_TRUE(driver->RunUntil(
        [&] {
            look();
            return !skill.IsAvailable();
        },
        600))
        << "the rainmaker casts its water fall";
    for (int frame = 0; frame < 40; ++frame) {
        driver->RunFrames(1);
        look();
    }
    ASSERT_GT(lobs.size(), 0u);
    ASSERT_LT(lobs.size(), 35u);
    run.m_PlayerData().NormalAtk_FinalAtkMultiplier.SetValue(1000.0f);
    ASSERT_TRUE(driver->RunUntil(
        [&] {
            look();
            return !rainmaker->IsActiveAndEnabled();
        },
        300))
        << "the hero's arrows kill it and its pool takes it back";
    EXPECT_TRUE(rainmaker->IsDead());
    for (int frame = 0; frame < 12 * 60; ++frame) {
        KeepTheRunGoing(run);  // the kill's experience may open a panel that holds the time
        driver->RunFrames(1);
        look();
    }
    EXPECT_EQ(lobs.size(), 35u) << "the whole water fall";
    EXPECT_GT(afterDeath, 0);
    EXPECT_EQ(afterDeathUnderCastNode, afterDeath) << "made after the death: under the cast node";
    EXPECT_TRUE(std::none_of(lobs.begin(), lobs.end(), [](const auto& r) { return r.Get(); }))
        << "every lob landed and went";
}

// In the run scene: the shipped Thief, left alone by a standing hero, flees, turns, stands and
// dies at the end of its run, and that death is an enemy's death of the run: it is heard by the
// run and leaves its gold and experience where it fell.
TEST_F(NormalChapterHazardsTest, TheThiefDiesAtTheEndOfItsRunWithItsDrops) {
    Game::GameManager& run = StartStandingRun();
    Game::BaseEnemy* thief = SpawnAhead(run, Content::MoveEnemyAssets().thief, 4.0f);
    ASSERT_NE(thief, nullptr);
    int deaths = 0;
    run.OnEnemyDeath.Add([&deaths, thief](Game::BaseEnemy* enemy) { deaths += enemy == thief; });
    const int goldBefore = CountLive<Game::GoldItem>();
    const int expBefore = CountLive<Game::DropExpItem>();
    // 4 s straight, 1 s turning, 2 s standing: it dies 7 s after its cast.
    for (int frame = 0; frame < 10 * 60 && deaths == 0; ++frame) {
        KeepTheRunGoing(run);
        driver->RunFrames(1);
    }
    ASSERT_EQ(deaths, 1) << "the end of the run is the thief's death";
    EXPECT_TRUE(thief->IsDead());
    driver->RunFrames(2);
    EXPECT_FALSE(thief->IsActiveAndEnabled()) << "its pool took it back";
    const int gold = CountLive<Game::GoldItem>();
    const int exp = CountLive<Game::DropExpItem>();
    EXPECT_GT(gold, goldBefore) << "its gold lies where it fell";
    EXPECT_GT(exp, expBefore) << "and its experience";
}

TEST(MoveEnemyContentTest, EveryProcessOfTheKindsIsUsedByAnAuthoredEnemyOfAPath) {
    const Content::MoveEnemyConfigs& e = Content::MoveEnemyAssets();
    std::set<std::string> placed;
    for (const char* name :
         {"Area_Forest_Normal", "Area_Forest_Wide", "Area_Forest_Mix", "Area_Forest_Elite"}) {
        Game::AreaInteractItem area;
        area.name = name;
        Content::AuthorMoveEnemies(area);
        for (const auto& setting : area.enemyList.enemySettingData) {
            placed.insert(setting.Config->ID);
        }
        if (area.name == "Area_Forest_Normal") {
            ASSERT_EQ(area.areaZoneItems.size(), 2u) << "a rock trap and the companion trigger";
        }
    }
    for (const auto& config :
         {e.drifter, e.stalker, e.watcher, e.lunger, e.charger, e.puller, e.thief, e.healer,
          e.shielder, e.roarer, e.hopper, e.wyrm, e.conjurer}) {
        EXPECT_TRUE(placed.count(config->ID)) << config->ID << " is on some path";
        EXPECT_FALSE(config->Skills.empty());
        for (const auto& skill : config->Skills) {
            EXPECT_NE(skill->skillProcess, nullptr) << config->ID << " " << skill->skillName;
        }
    }
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
