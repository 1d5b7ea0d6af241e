// The run scene as the game builds it: every part of a run is handed the run manager that owns
// it, and each run keeps its own formula hooks.
#include <gtest/gtest.h>

#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "creatures/skills/BaseSkill.h"
#include "enemy_skills/spawners/BrotherSpawnManager.h"
#include "engine/core/SceneObject.h"
#include "run/FileSaveManager.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/buffs/TempBuffManager.h"
#include "run/exp/ExpManager.h"
#include "run/formula/GameFormula.h"
#include "run/speed/SpeedUpBtnController.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/TerrainManager.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/ScrollManager.h"
#include "tests/app/RunSceneFixture.h"

namespace Quarn::Game {
namespace {

// A term a scroll would add to every hit.
struct Bonus {
    int calls = 0;
    // Counts the call and returns 1. It ignores its arguments, which lets the test sum the hook
    // with null pointers.
    float Add(BaseEnemy*, BaseHero*, IWeapon*) { return ++calls, 1.0f; }
};

class RunContextTest : public Testing::RunSceneFixture {};

// Compares the run manager held by each part with the scene's own, from the managers down to the
// skills of the hero and of an enemy spawned while the run is going. A part added to the run scene
// needs its own row in the table.
TEST_F(RunContextTest, EveryPartOfTheGamesRunSceneIsHandedTheRunManagerThatOwnsIt) {
    StartPastLogin();
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    GameManager* run = GameManager::Instance();
    ASSERT_NE(run, nullptr);
    // An enemy as the world asks the scene's spawner for one.
    BaseEnemy* spawned = nullptr;
    // The spawn finishes later, as frames run: Detach lets it go on by itself, and the callback
    // writes into the local above, which therefore has to outlive it.
    run->m_MonsterSpawnManager
        ->CreateMonster(Content::EnemyConfigAssets().archer, run->GetEnemyRoot(),
                        glm::vec3(0.0f, 0.0f, 30.0f), "1_0", Quarn::Enemy::EnemyType::NormalEnemy,
                        1.0f, 1.0f, [&spawned](BaseEnemy* enemy) { spawned = enemy; })
        .Detach();
    // Fatal, because the enemy is dereferenced further down.
    ASSERT_TRUE(driver->RunUntil([&] { return spawned != nullptr; }, 20));

    struct Part {
        const char* name;
        const GameManager* handed;
    };
    const Part parts[] = {
        {"enemy spawner", run->m_MonsterSpawnManager->gameManager.Get()},
        {"world generator", run->GetWorldGenerator()->gameManager.Get()},
        {"terrain", run->GetTerrainManager()->gameManager.Get()},
        {"path recorder", run->GetAreaPathRecorder()->gameManager.Get()},
        {"scroll manager", run->gameEventManager()->gameManager.Get()},
        {"item manager", run->GetItemManager()->gameManager.Get()},
        {"record keeper", FileSaveManager::Instance()->gameManager.Get()},
        {"speed button", SpeedUpBtnController::Instance()->gameManager.Get()},
        {"timed buffs", TempBuffManager::Instance()->gameManager.Get()},
        {"experience", ExpManager::Instance()->gameManager.Get()},
        {"companion spawner", BrotherSpawnManager::Instance()->gameManager.Get()},
        {"hero movement",
         run->GetHeros()->GetComponent<Creature::Enemy::PlayerMoveManager>()->gameManager.Get()},
    };
    // The comparison is non-fatal and carries the part's name, so one pass reports every part with
    // a wrong manager.
    for (const Part& part : parts) {
        EXPECT_EQ(part.handed, run) << part.name;
    }
    BaseHero* hero = run->GameData().Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Run(), run);
    for (const auto& skill : hero->Skills()) {
        EXPECT_EQ(skill->Run(), run) << skill->GetSkillName();
    }
    EXPECT_EQ(spawned->Run(), run);
    for (const auto& skill : spawned->Skills()) {
        EXPECT_EQ(skill->Run(), run) << skill->GetSkillName();
    }
}

// The hook is left registered on purpose when the first run ends. The second run's sum of 0
// therefore shows that the formula belongs to the run and is not shared between runs.
TEST_F(RunContextTest, TheNextRunOfTheSameAppStartsWithoutTheLastRunsFormulaHooks) {
    StartPastLogin();
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    GameManager* first = GameManager::Instance();
    Bonus bonus;
    first->Formula().FinalDmgActions.Register(&bonus, &Bonus::Add);
    // Shows that the hook works in the first run; without this, the 0 expected later could also
    // come from a failed registration.
    EXPECT_EQ(first->Formula().FinalDmgActions.Sum(nullptr, nullptr, nullptr), 1.0f);
    // The reference turns false once its object is destroyed, which a raw pointer cannot tell.
    // Comparing addresses would prove nothing either, since the second manager may be placed where
    // the first one was.
    const Engine::Ref<GameManager> firstRef(first);

    first->GoLobby();
    ASSERT_TRUE(RunUntilScene("Lobby"));
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    GameManager* second = GameManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstRef) << "the first run went with its scene";
    // The sum in the first run has already counted one call, so the counter starts again from zero
    // for the second.
    bonus.calls = 0;
    EXPECT_EQ(second->Formula().FinalDmgActions.Sum(nullptr, nullptr, nullptr), 0.0f);
    EXPECT_EQ(second->Formula().DmgMultiplyActions.Sum(nullptr, nullptr, nullptr), 0.0f);
    EXPECT_EQ(bonus.calls, 0) << "the first run's handler is never called by the second run";
}

}  // namespace
}  // namespace Quarn::Game
