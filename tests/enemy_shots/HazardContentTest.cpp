// The authored hazard enemies as the game makes them: every one stands in the chapter's paths
// (the run world's areas as the game's run scene loads them), and every one, built from its
// own template, casts its kind in the frame loop and leaves what it made on itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/run/enemies/ControllerEnemyContent.h"
#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/world/WorldContent.h"
#include "creatures/skills/SkillConfig.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/world/AreaInteractItem.h"
#include "tests/enemy_shots/ShotFixture.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Creature::Enemy::EnemyConfig;

// Checks the hazard enemies twice over this one list: first as data, then as living bodies. The
// data test loads the game's run world and looks for each config among the enemies its areas
// place. The cast test builds each config's template in turn near a hero, runs frames and watches
// the enemy's own list of cast objects. An enemy missing from this list is covered by neither
// test.
std::vector<std::shared_ptr<EnemyConfig>> AllHazardEnemies() {
    const Content::HazardEnemyConfigs& e = Content::HazardEnemyAssets();
    return {e.knight, e.slasher,    e.bladeMage, e.watcher,   e.pyromancer, e.twinshot,  e.trident,
            e.worm,   e.firecaller, e.volleyer,  e.rowArcher, e.drake,      e.sporeling, e.hexer,
            e.beamer, e.voidcaller, e.digger,    e.quaker,    e.orbShaman};
}

TEST(HazardContentTest, EveryHazardEnemyStandsInTheChaptersPathsAndEveryShamanHomes) {
    const Content::RunWorldSetup setup =
        Content::GameRunWorldSetup(std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    std::vector<std::shared_ptr<EnemyConfig>> placed;
    for (const auto& area : setup.areas.baseAreas) {
        for (const auto& setting : area->enemyList.enemySettingData) {
            // An enemy used in several areas is added several times, which does no harm because
            // the list is only searched.
            placed.push_back(setting.Config);
        }
    }
    for (const auto& config : AllHazardEnemies()) {
        ASSERT_NE(config, nullptr);
        // Shared pointers compare by identity, so the areas must hold the very config objects the
        // assets hand out; an equal copy would not be found.
        EXPECT_NE(std::find(placed.begin(), placed.end(), config), placed.end()) << config->ID;
        ASSERT_EQ(config->Skills.size(), 1u) << config->ID;
        EXPECT_NE(config->Skills[0]->skillProcess, nullptr) << config->ID;
    }
    const auto& shamanSkills = Content::ControllerEnemyAssets().shaman->Skills;
    EXPECT_NE(std::find(shamanSkills.begin(), shamanSkills.end(), Content::HomingOrbSkill()),
              shamanSkills.end());
}

class HazardEnemyCastTest : public ShotFixture {};

TEST_F(HazardEnemyCastTest, EachHazardEnemyBuiltFromItsTemplateCastsAndKeepsWhatItMade) {
    // A fixed seed makes the random draws repeat, so the result does not change from run to run.
    Game::RunRandom::Seed(5);
    Engine::SceneObject& node = world.CreateObject("HeroNode");
    node.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
    run->m_HeroNode = &node;
    Game::BaseHero& hero = Hero(glm::vec3(0.0f, 0.0f, 1.0f));
    hero.GetSceneObject().SetParent(&node, true);
    for (const auto& config : AllHazardEnemies()) {
        Engine::SceneObject* body = config->AssetRefPrefab3D.Instantiate(world, nullptr);
        ASSERT_NE(body, nullptr) << config->ID;
        auto* enemy = body->GetComponent<Game::BaseEnemy>();
        ASSERT_NE(enemy, nullptr) << config->ID;
        // The enemy stands 4 units in front of the hero, from z = 1 to z = 5, and slightly to the
        // side.
        body->GetTransform().SetPosition(glm::vec3(0.4f, 0.0f, 5.0f));
        enemy->gameManager = run;
        enemy->Init(config, 1.0f, 1.0f);
        run->GameData().AddEnemy(enemy);
        // The highest count over the 300 frames is kept, because what a cast made may be gone
        // again by the last frame.
        std::size_t most = 0;
        for (int frame = 0; frame < 300; ++frame) {
            Frames(1);
            most = std::max(most, enemy->castObjList().size());
        }
        EXPECT_GT(most, 0u) << config->ID << " made nothing of its own";
        // The enemy is removed, the hero's node is put back at its start wherever the frames left
        // it, and one frame runs, so that the next enemy meets the same scene.
        enemy->GetSceneObject().Destroy();
        node.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
        Frames(1);
    }
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
