// The authored hazard enemies as the game makes them: every one stands in the chapter's paths
// (the run world's areas as the game's run scene loads them), and every one, built from its
// own template, casts its kind in the frame loop and leaves what it made on itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/run/enemies/ControllerEnemyContent.h"
#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/world/WorldContent.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/skills/DangerHint.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/hazards/DOTController.h"
#include "enemy_skills/hazards/Obstacles.h"
#include "enemy_skills/processes/AimedShotProcesses.h"
#include "enemy_skills/processes/DragonFireSkillProcess.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/anim/Animator.h"
#include "engine/render/fx/LineRenderer.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/world/AreaInteractItem.h"
#include "tests/enemy_skills/processes/ShotFixture.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Creature::Enemy::EnemyConfig;

// The placement test and the cast test both walk this list of 19 configs, so a hazard enemy left
// out of it goes through neither. The entries share ownership with the content, which lets a test
// compare them by pointer.
std::vector<std::shared_ptr<EnemyConfig>> AllHazardEnemies() {
    const Content::HazardEnemyConfigs& e = Content::HazardEnemyAssets();
    return {e.knight, e.slasher,    e.bladeMage, e.watcher,   e.pyromancer, e.twinshot,  e.trident,
            e.worm,   e.firecaller, e.volleyer,  e.rowArcher, e.drake,      e.sporeling, e.hexer,
            e.beamer, e.voidcaller, e.digger,    e.quaker,    e.orbShaman};
}

TEST(HazardContentTest, EveryHazardEnemyStandsInTheChaptersPathsAndEveryShamanHomes) {
    // The data folder is found from the source root set at build time, so the test does not depend
    // on the directory it is started in.
    const Content::RunWorldSetup setup =
        Content::GameRunWorldSetup(std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    // Enemies of all base areas go into one flat list, duplicates included; the test asks whether
    // an enemy stands somewhere, not where or how often.
    std::vector<std::shared_ptr<EnemyConfig>> placed;
    for (const auto& area : setup.areas.baseAreas) {
        for (const auto& setting : area->enemyList.enemySettingData) {
            placed.push_back(setting.Config);
        }
    }
    for (const auto& config : AllHazardEnemies()) {
        ASSERT_NE(config, nullptr);
        // The search compares pointers, so a second config with the same ID would not count: the
        // area has to hold the very object the content hands out.
        EXPECT_NE(std::find(placed.begin(), placed.end(), config), placed.end()) << config->ID;
        // Exactly one skill is required, and the assert stops the test before the next line
        // indexes an empty list.
        ASSERT_EQ(config->Skills.size(), 1u) << config->ID;
        EXPECT_NE(config->Skills[0]->skillProcess, nullptr) << config->ID;
    }
    // The shaman comes from another content set and may have several skills, so it is enough that
    // the shared homing orb skill is among them, again by pointer.
    const auto& shamanSkills = Content::ControllerEnemyAssets().shaman->Skills;
    EXPECT_NE(std::find(shamanSkills.begin(), shamanSkills.end(), Content::HomingOrbSkill()),
              shamanSkills.end());
}

using HazardTelegraphTest = ShotFixture;

// The shipped telegraphs of the kinds: the slash draws a line to the hero, the magic blade's
// range fills its gauge while it reddens, and the drake's marker turns and shrinks.
TEST_F(HazardTelegraphTest, TheShippedTelegraphsDrawALineFillARangeAndSpinAMarker) {
    const Content::HazardEnemyConfigs& e = Content::HazardEnemyAssets();
    // The raw pointer stays valid because the content's shared config still owns the skill and its
    // process.
    const auto process = [](const std::shared_ptr<EnemyConfig>& config) {
        return config->Skills.front()->skillProcess.get();
    };
    // Each cast gives null when the config carries another kind of process. All three are checked
    // together below, before a telegraph template is read from them.
    auto* slash = dynamic_cast<const Game::UpwardSlashSkillProcess*>(process(e.slasher));
    auto* blade = dynamic_cast<const Game::MagicBladeSkillProcess*>(process(e.bladeMage));
    auto* drake = dynamic_cast<const Game::DragonFireSkillProcess*>(process(e.drake));
    ASSERT_TRUE(slash != nullptr && blade != nullptr && drake != nullptr);
    const glm::vec3 from(0.0f, 0.0f, 5.0f);
    const glm::vec3 to(0.0f, 0.0f, 1.0f);

    Engine::SceneObject* line = slash->aimObj.Instantiate(world, nullptr);
    ASSERT_NE(line, nullptr);
    // The telegraph is fetched through its base class, so the start call does not depend on which
    // kind of hint the template holds.
    line->GetComponent<Skill::DangerHintBase>()->StartShow(from, to, 0.0f);
    auto* drawn = line->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(drawn, nullptr);
    // Both points were passed at height 0 and are drawn at 0.5, while x and z stay as given: the
    // line floats above the lane instead of lying in it.
    EXPECT_EQ(drawn->Positions(), (std::vector<glm::vec3>{{0.0f, 0.5f, 5.0f}, {0.0f, 0.5f, 1.0f}}));

    Engine::SceneObject* range = blade->aimObj.Instantiate(world, nullptr);
    ASSERT_NE(range, nullptr);
    auto* filling = range->GetComponent<Skill::DangerHintRange>();
    ASSERT_NE(filling, nullptr);
    filling->StartShow(from, to, 0.0f);
    Engine::SceneObject* gauge = filling->inner.Get();
    ASSERT_NE(gauge, nullptr);
    // Checked before a frame has run: the gauge has to start at its own recorded scale, or the
    // growth measured later would mean nothing.
    EXPECT_FLOAT_EQ(gauge->GetTransform().LocalScale().y, filling->innerOriginScaleY);
    // This is a copy of the colour, so it keeps the starting value while the renderer's own colour
    // changes.
    const Engine::Color start = filling->spriteRender->color;

    Engine::SceneObject* marker = drake->aimObj.Instantiate(world, nullptr);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->GetComponent<Skill::AutoRotateScale>(), nullptr);
    EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, 1.0f);
    // The starting rotation is copied for the same reason. The three telegraphs then share the 45
    // frames below, which are 0.75 s at 60 frames a second.
    const glm::quat turned = marker->GetTransform().Rotation();

    Frames(45);
    EXPECT_GT(gauge->GetTransform().LocalScale().y, 0.5f) << "the gauge fills";
    // The sum is the rise in red plus the fall in green, so either one can show the reddening. Red
    // going from 0.50 to 0.56 while green falls from 0.50 to 0.44 gives 0.12 and passes.
    EXPECT_GT(filling->spriteRender->color.r - start.r + start.g - filling->spriteRender->color.g,
              0.1f)
        << "and the range reddens";
    EXPECT_LT(marker->GetTransform().LocalScale().x, 0.9f) << "the marker shrinks";
    EXPECT_NE(marker->GetTransform().Rotation(), turned) << "and turns";
}

class HazardEnemyCastTest : public ShotFixture {};

// One hero serves the whole list and the enemies take turns, so what an enemy made can be told
// from the others. A failure names the config by its ID.
TEST_F(HazardEnemyCastTest, EachHazardEnemyBuiltFromItsTemplateCastsAndKeepsWhatItMade) {
    // A fixed seed makes the random choices repeat from run to run.
    Game::RunRandom::Seed(5);
    Engine::SceneObject& node = world.CreateObject("HeroNode");
    node.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
    // The run gets the node as well as the hero, because hazards move the hero by moving the node
    // that carries it.
    run->m_HeroNode = &node;
    Game::BaseHero& hero = Hero(glm::vec3(0.0f, 0.0f, 1.0f));
    hero.GetSceneObject().SetParent(&node, true);
    for (const auto& config : AllHazardEnemies()) {
        Engine::SceneObject* body = config->AssetRefPrefab3D.Instantiate(world, nullptr);
        ASSERT_NE(body, nullptr) << config->ID;
        auto* enemy = body->GetComponent<Game::BaseEnemy>();
        ASSERT_NE(enemy, nullptr) << config->ID;
        // The enemy gets its place and its game manager before Init. It is built straight from the
        // template and not through the spawner, so the test has to supply both.
        body->GetTransform().SetPosition(glm::vec3(0.4f, 0.0f, 5.0f));
        enemy->gameManager = run;
        enemy->Init(config, 1.0f, 1.0f);
        run->GameData().AddEnemy(enemy);
        // The peak is kept, not the final count, because a cast object may already be gone from
        // the list when the 300 frames (5 s) are over.
        std::size_t most = 0;
        for (int frame = 0; frame < 300; ++frame) {
            Frames(1);
            most = std::max(most, enemy->castObjList().size());
        }
        EXPECT_GT(most, 0u) << config->ID << " made nothing of its own";
        enemy->GetSceneObject().Destroy();
        // A hazard may have pulled or shoved the node, so it goes back to its start. The frame
        // after it lets the destroyed enemy leave before the next one is built.
        node.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
        Frames(1);
    }
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest

namespace Quarn::EnemyShotsTest {
namespace {

// Enemies from the run's spawner, back to their pool at death and out again for a new life.
class PooledHazardEnemyTest : public ShotFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since the steps below use its world and its run.
        ShotFixture::SetUp();
        Engine::SceneObject& node = world.CreateObject("HeroNode");
        node.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
        run->m_HeroNode = &node;
        Hero(glm::vec3(0.0f, 0.0f, 1.0f)).GetSceneObject().SetParent(&node, true);
        Frames(1);
    }

    // The body arrives through a callback that may come some frames later, so up to five frames
    // are run while waiting. The result is null if nothing came, which is why callers check it
    // before use.
    Game::BaseEnemy* Spawn(const std::shared_ptr<EnemyConfig>& config) {
        Game::BaseEnemy* made = nullptr;
        // The creation task is stored with the fixture's other tasks instead of being dropped at
        // the end of this statement.
        tasks.push_back(spawner->CreateMonster(config, nullptr, glm::vec3(0.4f, 0.0f, 4.0f), "1_0",
                                               Quarn::Enemy::EnemyType::NormalEnemy, 1.0f, 1.0f,
                                               [&made](Game::BaseEnemy* e) { made = e; }));
        for (int i = 0; i < 5 && made == nullptr; ++i) {
            Frames(1);
        }
        return made;
    }
};

// Each of the three parts has the same shape: bring the enemy to a known point of its cast, kill
// it there, spawn the same config again and look at the body that comes back. Getting the same
// address matters, because a fresh body would pass without proving anything.
TEST_F(PooledHazardEnemyTest, ADeadEnemyComesBackWithoutItsCastingPoseBeamOrRunningCast) {
    const Content::HazardEnemyConfigs& e = Content::HazardEnemyAssets();

    // The fire caller dies while it holds its casting pose.
    Game::BaseEnemy* caller = Spawn(e.firecaller);
    ASSERT_NE(caller, nullptr);
    auto* animator = caller->GetSceneObject().GetComponentInChildren<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Frames(30);
    // Without this the later check for a standing start could pass on an enemy that had not begun
    // to cast.
    ASSERT_TRUE(animator->GetBool("isCasting"));
    Kill(*caller);
    Frames(1);
    // The flag outlives the death, so the false seen after the second spawn is the work of the new
    // life and not of the kill.
    EXPECT_TRUE(animator->GetBool("isCasting")) << "the death lets nothing go";
    ASSERT_EQ(Spawn(e.firecaller), caller) << "the pool hands the same body out";
    EXPECT_FALSE(animator->GetBool("isCasting")) << "its next life starts standing";
    // The fire caller is put away again, so it does not go on casting during the next two parts.
    Kill(*caller);

    // The beamer dies holding its beam.
    Game::BaseEnemy* beamer = Spawn(e.beamer);
    ASSERT_NE(beamer, nullptr);
    // After 80 frames, about 1.33 s, the beam is out. The exact count of one shows that there is
    // something for the next life to lose.
    Frames(80);
    ASSERT_EQ(beamer->GetSceneObject().GetComponentsInChildren<Game::DOTController>().size(), 1u);
    Kill(*beamer);
    Frames(1);
    Game::BaseEnemy* again = Spawn(e.beamer);
    ASSERT_EQ(again, beamer) << "the pool hands the same body out";
    // The beam hung under the body itself, so a body handed out with it would show it here at
    // once, without a frame being run.
    EXPECT_TRUE(again->GetSceneObject().GetComponentsInChildren<Game::DOTController>().empty());

    // The digger dies during its wind-up: that cast raises nothing in its next life.
    Game::BaseEnemy* digger = Spawn(e.digger);
    ASSERT_NE(digger, nullptr);
    Frames(30);
    Kill(*digger);
    Frames(1);
    Frames(1);
    ASSERT_EQ(Spawn(e.digger), digger);
    // Counted from its start, the old cast would now be at 30 + 2 + 35 = 67 frames or a little
    // more, while the new one is at about 35. An obstacle in the world at this moment could come
    // from the old cast alone.
    Frames(35);  // past the old cast's wind-up, short of the new one's
    EXPECT_EQ(world.FindFirstActive<Game::ObstacleController>(), nullptr);
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
